#pragma once
// Shared fixtures: a temporary device root and a window of the phone's size.
#include <KGFoundation/DevicePath.h>
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/Testing.h>
#include <UIKit/UIKit.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kg::test {

class TemporaryDevice {
 public:
  TemporaryDevice() {
    char pattern[] = "/tmp/kguikit-XXXXXX";
    root_ = mkdtemp(pattern);
    kg::device::setRoot(root_);
    kg::device::makeDevice(root_);
  }
  ~TemporaryDevice() {
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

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
