#include <Shared/PluginNames.h>

#include <algorithm>
#include <climits>

namespace kg::shared {

std::string pluginNameFromEntry(std::string_view entry) {
  static constexpr std::string_view kSuffix = ".bundle";
  std::string name(entry);
  for (auto at = name.find(kSuffix); at != std::string::npos; at = name.find(kSuffix, at)) {
    name.erase(at, kSuffix.size());
  }
  return name;
}

bool isBundleEntry(std::string_view entry) {
  auto dot = entry.rfind('.');
  // A leading dot marks a hidden name, not an extension.
  if (dot == std::string_view::npos || dot == 0) return false;
  return entry.substr(dot + 1) == "bundle";
}

bool namesPluginsFolderEntry(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos;
}

int pageNumberFor(const plist::Dictionary& orderTable, std::string_view name) {
  const auto* number = plist::valueForKey(orderTable, name);
  if (!number) return 0;
  // Saturated, so that a number beyond 32 bits stays out of range instead of
  // wrapping onto a page or onto the hidden mark.
  return static_cast<int>(std::clamp<std::int64_t>(number->intValue(), INT_MIN, INT_MAX));
}

}  // namespace kg::shared
