/*
 * Chooses the codec: parse() goes by the magic at the start of the bytes, serialize() by the
 * format requested.
 */
#include <KGPropertyList/Codec.h>
#include <KGPropertyList/Plist.h>

#include <algorithm>
#include <cstring>

namespace plist {

std::optional<Value> parse(std::span<const std::uint8_t> bytes, Format* format) {
  const std::size_t magicLength = std::strlen(detail::kBinaryMagic);
  bool binary = bytes.size() >= magicLength &&
                std::equal(bytes.begin(), bytes.begin() + magicLength, detail::kBinaryMagic);
  // Set before parsing, so the caller learns the format even when parsing fails. Input without the
  // magic, empty input included, counts as XML.
  if (format) *format = binary ? Format::Binary : Format::XML;
  return binary ? detail::parseBinary(bytes) : detail::parseXml(bytes);
}

std::optional<Value> parse(std::string_view bytes, Format* format) {
  return parse(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
               format);
}

std::vector<std::uint8_t> serialize(const Value& value, Format format) {
  return format == Format::Binary ? detail::serializeBinary(value) : detail::serializeXml(value);
}

}  // namespace plist
