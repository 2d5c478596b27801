#pragma once
// A small reader and writer for flat XML property-list dictionaries of
// strings, integers, reals and booleans: what the profile file holds.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace kg::device::detail {

using FlatValue = std::variant<std::string, std::int64_t, double, bool>;
using FlatDict = std::map<std::string, FlatValue>;

std::string writeFlatPlist(const FlatDict& dict);
// Nothing when the text is not a flat XML dictionary.
std::optional<FlatDict> readFlatPlist(const std::string& text);

bool readFile(const std::string& hostPath, std::string& out);
// Writes through a temporary file and a rename; creates missing folders.
bool writeFileAtomic(const std::string& hostPath, const std::string& contents);

}  // namespace kg::device::detail
