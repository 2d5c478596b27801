#pragma once
// The build's view of the shared settings files on the device.
#include <string>
#include <vector>

#include "BuildDescription.h"

namespace kg::widget {

class SharedWidgetFiles : public WidgetFiles {
 public:
  bool useBackground() override;
  bool bounceEffect() override;
  bool showPageDots() override;
  std::vector<std::string> enabledList() override;
  std::function<int(const std::string&)> orderTable() override;
  std::vector<std::string> pluginsFolderEntries() override;
};

// The enabled list's elements in order; an element that is not a string counts
// as a page with an empty name, so the page count stays the list's length.
std::vector<std::string> readEnabledNames();

}  // namespace kg::widget
