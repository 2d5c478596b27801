#pragma once
// The two encodings behind plist::parse and plist::serialize.
#include <KGPropertyList/Plist.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plist::detail {

std::optional<Value> parseXml(std::span<const std::uint8_t> bytes);
// The two readers behind parseXml: the scanner answers for the documents it
// knows to be well formed and leaves every other to expat.
std::optional<Value> scanXml(std::span<const std::uint8_t> bytes);
std::optional<Value> parseXmlWithExpat(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> serializeXml(const Value& value);
// False when a string holds a character that XML 1.0 cannot carry, or a date
// lies outside years 0000 to 9999, so that the XML form would not read back.
bool fitsXml(const Value& value);
// A UID in XML: a dictionary holding only this key, with an integer of 32 bits.
inline constexpr char kUidKey[] = "CF$UID";
std::optional<Uid> uidOfDictionary(const Dictionary& dictionary);

inline constexpr char kBinaryMagic[] = "bplist00";
std::optional<Value> parseBinary(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> serializeBinary(const Value& value);

}  // namespace plist::detail
