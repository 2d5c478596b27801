#include "BuildDescription.h"

#include <Shared/Paths.h>
#include <Shared/PluginNames.h>

#include "PageRules.h"
#include "WidgetLayout.h"

namespace kg::widget {

ViewTreeDescription describeWidgetView(WidgetFiles& files) {
  ViewTreeDescription tree;
  if (files.useBackground()) tree.background = BackgroundDescription{};

  const auto pageCount = files.enabledList().size();
  tree.strip.bounces = files.bounceEffect();
  tree.strip.contentSize = stripContentSize(pageCount);
  tree.pageDots.hidden = !files.showPageDots();
  tree.pageDots.numberOfPages = static_cast<int>(pageCount);

  if (files.pluginsFolderEntries().empty()) {
    tree.message = MessageLabelDescription{kNoPluginsFoundText};
    tree.completesBuild = true;
    return tree;
  }

  const auto pageNumberFor = files.orderTable();
  const auto enabled = files.enabledList();
  if (enabled.empty()) {
    tree.message = MessageLabelDescription{kNoPluginsEnabledText};
    return tree;
  }
  for (const auto& name : enabled) {
    // A name that could reach outside the Plugins folder leaves its page empty.
    if (!kg::shared::namesPluginsFolderEntry(name)) continue;
    const int pageNumber = pageNumberFor(name);
    if (pageNumber == kg::shared::kHiddenPageNumber) continue;
    tree.pages.push_back(
        {name, kg::shared::bundlePathForPlugin(name), pageNumber, pageFrame(pageNumber)});
  }
  tree.completesBuild = true;
  return tree;
}

}  // namespace kg::widget
