/*
 * Works out the frames of the page order preview and the list of pages in its strip. Loading and
 * turning to portrait share one arrangement, and landscape has its own. The strip's content width
 * comes from the number of enabled plugins, while previewPages places a page for each bundle by
 * its number in the order table.
 */
#include "TestPluginLayout.h"

#include <PageRules.h>
#include <Shared/PluginNames.h>

namespace kg::prefs {

namespace {

Size contentSize(std::size_t enabledCount) {
  return {static_cast<double>(enabledCount) * kg::widget::kPageWidth, kPreviewPageHeight};
}

PreviewLayout portrait(double rootHeight, std::size_t enabledCount, double stripX) {
  // The values follow PreviewLayout's field order: background flag, back button, background,
  // strip, page dots, content size. In a root view 480 high the button runs from 420 to 500, so
  // its last 20 points lie below the edge.
  return {false,
          {0, rootHeight - 60, 320, 80},
          {1, 25, 318, 90},
          {stripX, 25, 320, 90},
          {0, 90, 320, 30},
          contentSize(enabledCount)};
}

}  // namespace

PreviewLayout previewLayoutAfterLoading(double rootHeight, std::size_t enabledCount) {
  return portrait(rootHeight, enabledCount, 0);
}

PreviewLayout previewLayoutAfterRotation(int orientation, Size root, std::size_t enabledCount) {
  if (orientation != 3 && orientation != 4) return portrait(root.height, enabledCount, 1);
  return {true,
          {0, root.height - 60, 480, 80},
          {3, 25, 478, 90},
          {root.width / 5.9, 25, 320, 90},
          {0, 90, 480, 30},
          contentSize(enabledCount)};
}

std::vector<PreviewPage> previewPages(const std::string& pluginsFolder,
                                      const std::vector<std::string>& entries,
                                      const plist::Dictionary& orderTable) {
  std::vector<PreviewPage> pages;
  for (const auto& entry : entries) {
    if (!shared::isBundleEntry(entry)) continue;
    const std::string path = pluginsFolder + entry;
    const std::string name = shared::pluginNameFromEntry(entry);
    const int number = shared::pageNumberFor(orderTable, name);
    pages.push_back({name, path, kg::widget::pageFrame(number, kPreviewPageHeight),
                     name == kBatteryPluginName});
  }
  return pages;
}

}  // namespace kg::prefs
