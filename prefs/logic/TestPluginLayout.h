#pragma once
// The page order preview's arrangement and the pages it shows, apart from
// any views: the widget's page rules at the preview's height of 90.
#include <Geometry.h>
#include <KGPropertyList/Plist.h>

#include <cstddef>
#include <string>
#include <vector>

namespace kg::prefs {

using kg::widget::Rect;
using kg::widget::Size;

inline constexpr double kPreviewPageHeight = 90;
// The image laid into the page of a plugin named so.
inline constexpr const char* kBatteryPluginName = "Battery";
inline constexpr Rect kBatteryDummyFrame{1, 4, 123, 60};

struct PreviewLayout {
  // Whether the screen's background is the landscape picture.
  bool landscapeBackground = false;
  Rect backButton;
  Rect background;
  Rect strip;
  Rect pageDots;
  Size stripContentSize;
  bool operator==(const PreviewLayout&) const = default;
};

// As the screen first loads, in a root view `rootHeight` high.
PreviewLayout previewLayoutAfterLoading(double rootHeight, std::size_t enabledCount);
// After turning to an orientation (3 and 4 are landscape), in a root view of
// that size.
PreviewLayout previewLayoutAfterRotation(int orientation, Size root, std::size_t enabledCount);

struct PreviewPage {
  std::string name;
  std::string bundlePath;
  Rect frame;
  bool showsBatteryDummy = false;
  bool operator==(const PreviewPage&) const = default;
};

// One page for every bundle entry of the Plugins folder, in listing order,
// enabled or not, each placed by its number in the order table (99 included).
// `pluginsFolder` ends in "/".
std::vector<PreviewPage> previewPages(const std::string& pluginsFolder,
                                      const std::vector<std::string>& entries,
                                      const plist::Dictionary& orderTable);

}  // namespace kg::prefs
