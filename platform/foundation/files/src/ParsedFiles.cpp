/*
 * Keeps up to 16 parse results, shared by all threads under one mutex. Parsing runs outside the
 * mutex, so two threads that meet the same new bytes may both parse them and both add an entry; a
 * lookup takes the first match.
 */
#include "ParsedFiles.h"

#include <list>
#include <mutex>
#include <string_view>
#include <vector>

namespace kg::files::detail {
namespace {

constexpr std::size_t kMaxFileBytes = 64 << 10;
constexpr std::size_t kMaxFiles = 16;

struct Parsed {
  std::size_t hash;
  std::vector<std::uint8_t> bytes;
  std::optional<plist::Value> value;
  plist::Format format;
};

std::size_t hashOf(std::span<const std::uint8_t> bytes) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::mutex mutex;
std::list<Parsed>& recent() {  // most recently used first
  // Never deleted, so reads made while static objects are destroyed at exit still find a live
  // list.
  static auto* files = new std::list<Parsed>;
  return *files;
}

}  // namespace

std::optional<plist::Value> parseFileBytes(std::span<const std::uint8_t> bytes,
                                           plist::Format* format) {
  if (bytes.size() > kMaxFileBytes) return plist::parse(bytes, format);
  const std::size_t hash = hashOf(bytes);
  {
    std::lock_guard lock(mutex);
    auto& files = recent();
    for (auto it = files.begin(); it != files.end(); ++it) {
      // The hash only rules entries out quickly; equal bytes decide.
      if (it->hash == hash &&
          std::equal(bytes.begin(), bytes.end(), it->bytes.begin(), it->bytes.end())) {
        files.splice(files.begin(), files, it);
        if (format) *format = it->format;
        return it->value;
      }
    }
  }
  plist::Format parsedFormat = plist::Format::XML;
  auto value = plist::parse(bytes, &parsedFormat);
  if (format) *format = parsedFormat;
  std::lock_guard lock(mutex);
  auto& files = recent();
  // Bytes that do not parse are kept as well, with an empty value, so a broken file is not parsed
  // again at each read.
  files.push_front({hash, {bytes.begin(), bytes.end()}, value, parsedFormat});
  if (files.size() > kMaxFiles) files.pop_back();
  return value;
}

}  // namespace kg::files::detail
