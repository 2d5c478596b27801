#pragma once
// What the widget's view tree should look like, decided from the shared files
// alone; the controller turns it into views.
#include <optional>
#include <string>
#include <vector>

#include "Geometry.h"

namespace kg::widget {

inline constexpr const char* kBackgroundImagePath =
    "/System/Library/WeeAppPlugins/Kestrelgate.bundle/WeeAppBackground@2x.png";
inline constexpr const char* kNoPluginsFoundText =
    "No plugins were found! \n Please launch the Kestrelgate Pro app \n and install at least 1 "
    "plugin.";
inline constexpr const char* kNoPluginsEnabledText =
    "There are no plugins enabled \n for Kestrelgate Pro.";

struct BackgroundDescription {
  std::string imagePath = kBackgroundImagePath;
  EdgeInsets capInsets{35, 4, 35, 4};
  Rect frame{0, 0, 318, 100};
};

struct StripDescription {
  Rect frame{1, 0, 320, 100};
  double decelerationRate = 2.5;
  bool bounces = false;
  bool pagingEnabled = true;
  Size contentSize;
  bool showsHorizontalScrollIndicator = false;
  bool showsVerticalScrollIndicator = false;
};

struct PageDotsDescription {
  Rect frame{145, 85, 30, 12};
  bool hidden = true;
  int numberOfPages = 0;
};

// White centred text with a black shadow, over the strip and the dots.
struct MessageLabelDescription {
  std::string text;
  Rect frame{0, 20, 320, 60};
  double fontSize = 15;
  Size shadowOffset{0, 1};
  int numberOfLines = 3;
};

struct PluginPageDescription {
  std::string name;
  std::string bundlePath;
  int pageNumber = 0;
  Rect frame;
};

struct ViewTreeDescription {
  Rect rootFrame{1, 0, 318, 100};
  std::optional<BackgroundDescription> background;
  StripDescription strip;
  PageDotsDescription pageDots;
  std::optional<MessageLabelDescription> message;
  std::vector<PluginPageDescription> pages;
  // True when this build counts as complete and sets the process's build-once flag.
  bool completesBuild = false;
};

}  // namespace kg::widget
