#pragma once
// SpringBoard's own window: the wallpaper under the status bar, pages of the
// installed programs' icons with their display names in the model's grid,
// the page dots when there is more than one page, and the dock with the
// phone's own programs. A tap on an icon launches its program.
#include <Foundation/NSObject.h>
#include <KGDevice/Applications.h>
#include <UIKit/UIPageControl.h>
#include <UIKit/UIScrollView.h>
#include <UIKit/UIWindow.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HomeLayout.h"

namespace kg::springboard {

class HomeScreen : public NSObject, public UIScrollViewDelegate {
 public:
  bool init() override;
  // What a tap on an icon calls with the program's bundle identifier.
  void setLaunch(std::function<void(const std::string&)> launch) { launch_ = std::move(launch); }
  // Lays the window out afresh from the installed programs and the status
  // bar's present texts.
  void refresh();
  // A fresh status bar, so that the screen shows the device's time now.
  void refreshStatusBar();
  const std::shared_ptr<UIWindow>& window() const { return window_; }

  void iconTapped(const id& sender);
  void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;

 private:
  void addIcon(UIView& parent, const kg::device::Application& app, const CGRect& frame,
               const HomeGrid& grid);

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UIScrollView> pages_;
  std::shared_ptr<UIPageControl> dots_;
  std::shared_ptr<UIView> statusBar_;
  std::vector<std::string> identifiers_;  // by icon tag
  std::function<void(const std::string&)> launch_;
};

}  // namespace kg::springboard
