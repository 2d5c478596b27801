#pragma once
// Shared fixtures: a window of the phone's size (the temporary device is KGTesting's).
#include <KGTesting/TemporaryDevice.h>
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/Gestures.h>
#include <UIKit/UIKit.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kg::test {

inline std::shared_ptr<UIWindow> makeWindow() {
  auto window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
  window->makeKeyAndVisible();
  return window;
}

// The centre of a view in window points.
inline CGPoint centreInWindow(const std::shared_ptr<UIView>& view) {
  CGRect b = view->bounds();
  return view->convertPointToView({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2},
                                  nullptr);
}

}  // namespace kg::test
