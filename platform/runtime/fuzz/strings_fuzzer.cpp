// Feeds arbitrary bytes to the string-table reader (".strings" text in UTF-8
// or UTF-16, or a property list). Whatever it reads is text: every key and
// value must be well-formed UTF-8.
#include <Foundation/NSBundle.h>
#include <KGCore/Unicode.h>

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto table = kg::parseStringTable(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& [key, value] : table) {
    const std::string* text = value.asString();
    if (!text || !kg::unicode::isValidUtf8(key) || !kg::unicode::isValidUtf8(*text)) std::abort();
  }
  return 0;
}
