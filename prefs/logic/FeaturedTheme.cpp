#include "logic/FeaturedTheme.h"

#include <Shared/Settings.h>

namespace kg::prefs {

std::string featuredThemeAddress() {
  auto stored = kg::shared::settingString(kKestrelgateFeaturedThemeURL);
  return stored && !stored->empty() ? *stored : kDefaultFeaturedThemeURL;
}

FeaturedTheme featuredThemeFrom(const std::optional<plist::Dictionary>& description) {
  FeaturedTheme theme;
  if (!description) return theme;
  theme.previewAddress = plist::stringForKey(*description, "Preview");
  theme.texts = themeTexts(*description);
  return theme;
}

}  // namespace kg::prefs
