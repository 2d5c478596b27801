#pragma once
// The build's view of the shared settings files on the device.
#include <KGPropertyList/Plist.h>
#include <Shared/PluginLists.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BuildDescription.h"

namespace kg::widget {

// Each file is read the first time a build (or an opening) asks for it, then
// answered from that reading for the rest of it: one reading of each.
class SharedWidgetFiles : public WidgetFiles {
 public:
  const plist::Dictionary& settings();
  bool widgetEnabled();
  bool useBackground() override;
  bool bounceEffect() override;
  bool showPageDots() override;
  std::vector<std::string> enabledList() override;
  std::function<int(const std::string&)> orderTable() override;
  std::vector<std::string> pluginsFolderEntries() override;

 private:
  // The lists as every reader repairs them; nothing while registration has
  // yet to build them, when the files are read as they are.
  const kg::shared::PluginLists* repairedLists();

  std::shared_ptr<const plist::Dictionary> settings_;
  bool listsRead_ = false;
  std::optional<kg::shared::PluginLists> lists_;
  std::optional<std::vector<std::string>> enabled_;
  std::shared_ptr<const plist::Dictionary> order_;
  // Taken from the repair's own listing when the lists were read first.
  std::optional<std::vector<std::string>> entries_;
};

// The enabled list's elements in order; an element that is not a string counts
// as a page with an empty name, so the page count stays the list's length.
std::vector<std::string> readEnabledNames();

}  // namespace kg::widget
