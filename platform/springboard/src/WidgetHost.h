#pragma once
// Notification Center's widget host: every bundle in
// "/System/Library/WeeAppPlugins/" whose principal class is a
// BBWeeAppController gets one controller, made by plain initialisation and
// driven as Notification Center drives it. The widgets' rows stack on the
// linen of the Notification Center window below the 20-point status bar, in
// bundle name order, with the grabber at the window's bottom edge.
#include <BulletinBoard/BBWeeAppController.h>
#include <UIKit/UIWindow.h>

#include <memory>
#include <string>
#include <vector>

namespace kg::springboard {

inline constexpr const char* kWeeAppPluginsFolder = "/System/Library/WeeAppPlugins/";
inline constexpr double kFirstRowY = 20;

class WidgetHost {
 public:
  WidgetHost();

  // Finds the widget bundles and makes their controllers.
  void loadWidgets();
  // The bundle paths whose controllers were made.
  std::vector<std::string> widgetPaths() const;

  // viewWillAppear, view and viewHeight, the rows, the current orientation's
  // rotation calls, then viewDidAppear. False when it was open already.
  bool open();
  // viewWillDisappear, and the rows go away. False when it was closed.
  bool close();
  bool isOpen() const { return open_; }
  // Turns the window; an open Notification Center asks each widget whether
  // it rotates and tells those that do.
  void rotate(int orientation);

  const std::shared_ptr<UIWindow>& window() const { return window_; }
  // A fresh status bar over the open Notification Center, showing the time
  // now.
  void refreshStatusBar();

 private:
  struct Widget {
    std::string bundlePath;
    id object;  // keeps the controller alive
    std::shared_ptr<BBWeeAppController> controller;
    std::shared_ptr<UIView> row;
  };
  void layoutWindow();
  void rotateWidgets(int orientation);

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UIView> grabber_;
  std::shared_ptr<UIView> statusBar_;
  std::vector<Widget> widgets_;
  bool open_ = false;
};

}  // namespace kg::springboard
