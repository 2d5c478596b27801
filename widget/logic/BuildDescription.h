#pragma once
// Turns the shared files into the description of the widget's view tree.
#include <functional>
#include <string>
#include <vector>

#include "ViewTreeDescription.h"

namespace kg::widget {

// The shared files as the build reads them; each call reads afresh.
class WidgetFiles {
 public:
  virtual ~WidgetFiles() = default;
  virtual bool useBackground() = 0;
  virtual bool bounceEffect() = 0;
  virtual bool showPageDots() = 0;
  virtual std::vector<std::string> enabledList() = 0;
  // Page number of a plugin name, 0 for a name the table lacks.
  virtual std::function<int(const std::string&)> orderTable() = 0;
  // Entry names of the Plugins folder; empty when it is missing.
  virtual std::vector<std::string> pluginsFolderEntries() = 0;
};

// The view tree of an enabled widget, in the narrow arrangement.
ViewTreeDescription describeWidgetView(WidgetFiles& files);

}  // namespace kg::widget
