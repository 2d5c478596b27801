#pragma once
// The fixed arrangement of the loading screen shown over the strip.
#include <string>

#include "Geometry.h"

namespace kg::widget {

inline constexpr const char* kLoadingTitle = "Kestrelgate Pro";
inline constexpr const char* kLoadingMessage = "loading, please wait...";
inline constexpr double kLoadingScreenSeconds = 1.5;

struct LoadingLabelDescription {
  Rect frame;
  double fontSize = 0;
  bool bold = false;
  std::string text;
};

struct LoadingScreenDescription {
  Size size{115, 60};
  Point center;  // in the root view's bounds
  double cornerRadius = 5;
  Point spinnerCenter;
  int spinnerStyle = 1;  // small, white
  LoadingLabelDescription title;
  LoadingLabelDescription message;
};

LoadingScreenDescription describeLoadingScreen(Size rootBounds, const std::string& title,
                                               const std::string& message);

}  // namespace kg::widget
