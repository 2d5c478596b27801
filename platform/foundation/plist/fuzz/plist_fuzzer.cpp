// Feeds arbitrary bytes to the property-list reader. Whatever reads must
// write and read back unchanged in binary form, and in XML form whenever XML
// can carry it; NaN reals and dates never equal themselves, and XML keeps
// dates to the second. Whatever the XML scanner accepts, expat must accept
// with the same value.
#include <KGPropertyList/Codec.h>
#include <KGPropertyList/Plist.h>

#include <cmath>
#include <cstdlib>

namespace {

template <class Predicate>
bool holdsAny(const plist::Value& value, const Predicate& predicate) {
  if (predicate(value)) return true;
  if (const auto* array = value.asArray()) {
    for (const auto& element : *array) {
      if (holdsAny(element, predicate)) return true;
    }
  }
  if (const auto* dictionary = value.asDictionary()) {
    for (const auto& [key, element] : *dictionary) {
      if (holdsAny(element, predicate)) return true;
    }
  }
  return false;
}

bool isNaN(const plist::Value& value) {
  if (auto real = value.asReal()) return std::isnan(*real);
  if (const auto* date = value.asDate()) return std::isnan(date->secondsSinceReferenceDate);
  return false;
}

bool isFinerThanASecond(const plist::Value& value) {
  const auto* date = value.asDate();
  return date && !(plist::Date::fromUnixTime(std::floor(date->unixTime())) == *date);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto scanned = plist::detail::scanXml(std::span(data, size))) {
    auto expat = plist::detail::parseXmlWithExpat(std::span(data, size));
    if (!expat || (!holdsAny(*scanned, isNaN) && !(*expat == *scanned))) std::abort();
  }
  auto value = plist::parse(std::span(data, size));
  if (!value) return 0;
  bool holdsNaN = holdsAny(*value, isNaN);
  auto binary = plist::parse(plist::serialize(*value, plist::Format::Binary));
  if (!binary || (!holdsNaN && !(*binary == *value))) std::abort();
  auto xml = plist::parse(plist::serialize(*value, plist::Format::XML));
  if (plist::detail::fitsXml(*value)) {
    if (!xml) std::abort();
    if (!holdsNaN && !holdsAny(*value, isFinerThanASecond) && !(*xml == *value)) std::abort();
  }
  (void)plist::description(*value);
  return 0;
}
