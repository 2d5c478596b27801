#pragma once
// The featured theme that the maker's web server offers: one property-list
// dictionary at an address that is a setting of the main settings file.
#include <KGPropertyList/Plist.h>

#include <optional>
#include <string>

#include "logic/ThemeDescription.h"

namespace kg::prefs {

inline constexpr const char* kKestrelgateFeaturedThemeURL = "kKestrelgateFeaturedThemeURL";
inline constexpr const char* kDefaultFeaturedThemeURL =
    "http://www.thornbeck.example.org/kestrelgatepro/themes/featured.plist";
// The longest the featured row waits for its two reads together, in real
// seconds: they block the main thread, which must keep answering well
// within ten seconds.
inline constexpr double kFeaturedThemeTimeout = 5;

struct FeaturedTheme {
  // The preview image's address, to download.
  std::optional<std::string> previewAddress;
  ThemeTexts texts;
};

// The stored address, else the default.
std::string featuredThemeAddress();

// Nothing (a description that could not be read) gives every default.
FeaturedTheme featuredThemeFrom(const std::optional<plist::Dictionary>& description);

}  // namespace kg::prefs
