// Feeds arbitrary bytes to the property-list reader. Whatever reads must
// write and read back in binary form unchanged (NaN reals and dates aside, which never equal
// themselves).
#include <Foundation/Plist.h>

#include <cmath>
#include <cstdlib>

namespace {

bool holdsNaN(const plist::Value& value) {
  if (auto real = value.asReal()) return std::isnan(*real);
  if (const auto* date = value.asDate()) return std::isnan(date->secondsSinceReferenceDate);
  if (const auto* array = value.asArray()) {
    for (const auto& element : *array) {
      if (holdsNaN(element)) return true;
    }
  }
  if (const auto* dictionary = value.asDictionary()) {
    for (const auto& [key, element] : *dictionary) {
      if (holdsNaN(element)) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto value = plist::parse(std::span(data, size));
  if (!value) return 0;
  auto again = plist::parse(plist::serialize(*value, plist::Format::Binary));
  if (!again || (!holdsNaN(*value) && !(*again == *value))) std::abort();
  (void)plist::parse(plist::serialize(*value, plist::Format::XML));
  (void)plist::description(*value);
  return 0;
}
