/*
 * Makes one controller per widget bundle and drives it through the opening, turning and closing of
 * one window. loadWidgets fills widgets_ and is meant to run once, before open, since a second run
 * would append the same widgets again. open gives each usable view a row, layoutWindow restacks
 * the rows for the current orientation, and close drops the rows but keeps the controllers for the
 * next opening. Calls on a controller go through contained, so an exception from one widget does
 * not stop the loop over the others.
 */
#include "WidgetHost.h"

#include <Foundation/NSBundle.h>
#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGAppHost/StatusBar.h>
#include <KGDevice/State.h>
#include <KGDeviceFiles/BundleQuarantine.h>
#include <KGDeviceFiles/OneLook.h>
#include <KGSpringBoard/Pictures.h>
#include <UIKit/UIActionSheet.h>
#include <UIKit/UIAlertView.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIDevice.h>
#include <UIKit/UIImage.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UIScreen.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace kg::springboard {
namespace {

// 3 and 4 are UIKit's two landscape values; anything else, such as unknown or face up, is laid out
// as portrait.
bool isLandscape(int orientation) {
  return orientation == 3 || orientation == 4;
}

// Rows span the phone's screen; on a pad they keep the phone's landscape
// width, centred.
constexpr double kPadRowWidth = 480;

// On a pad 768 points wide the row is 480 wide at x = (768 - 480) / 2 = 144; rounding keeps the
// edge on a whole point.
CGRect rowFrame(double screenWidth, double y, double height) {
  if (UIDevice::currentDevice()->userInterfaceIdiom() != UIUserInterfaceIdiomPad) {
    return CGRectMake(0, y, screenWidth, height);
  }
  const double width = std::min(screenWidth, kPadRowWidth);
  return CGRectMake(std::round((screenWidth - width) / 2), y, width, height);
}

// A widget's view spans its row with the same margin on both sides, as the
// row's autoresizing does on the phone, so a wide layout can be touched.
void fitToRow(UIView& view, double rowWidth) {
  // The view's own x serves as the margin: x = 2 in a row 320 wide gives a width of 316. The clamp
  // keeps the width from going negative when x is more than half the row.
  CGRect frame = view.frame();
  frame.size.width = std::max(0.0, rowWidth - 2 * frame.origin.x);
  view.setFrame(frame);
}

// Runs one call into a widget; what it throws is logged and goes no further,
// so one faulty widget cannot take SpringBoard or the other widgets down.
template <class Call>
bool contained(const std::string& bundlePath, const char* what, Call call) {
  try {
    call();
    return true;
  } catch (const std::exception& error) {
    NSLog("BulletinBoard: %@ threw in %@: %@", bundlePath, what, error.what());
  } catch (...) {
    NSLog("BulletinBoard: %@ threw in %@", bundlePath, what);
  }
  return false;
}

// Sheets and alerts still up when Notification Center closes go as their
// cancel buttons would take them: their pages are gone with it.
void dismissPresentedViews(UIWindow& window) {
  // A cancel action may present another sheet or alert, so the top view is looked up anew on each
  // pass. The limit of 100 ends the loop if new ones keep coming.
  for (int guard = 0; guard < 100; ++guard) {
    auto top = window.topModalView();
    if (!top) return;
    std::shared_ptr<UIButton> cancel;
    if (auto sheet = std::dynamic_pointer_cast<UIActionSheet>(top)) {
      cancel = sheet->buttonAtIndex(sheet->cancelButtonIndex());
    } else if (auto alert = std::dynamic_pointer_cast<UIAlertView>(top)) {
      cancel = alert->buttonAtIndex(alert->cancelButtonIndex());
    }
    if (cancel) cancel->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The action may already have taken the view down. One that is still on top, for instance
    // because it has no cancel button, is removed here so that the next pass meets a different
    // view.
    if (window.topModalView() == top) window.dismissModalView(*top);
  }
}

}  // namespace

WidgetHost::WidgetHost() {
  window_ = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
  auto linen = UIImage::imageWithContentsOfFile(kLinen);
  window_->setBackgroundColor(linen ? UIColor::colorWithPatternImage(linen)
                                    : UIColor::colorWithWhite(0.15, 1));
  window_->makeKeyAndVisible();
  layoutWindow();
}

void WidgetHost::loadWidgets() {
  auto& fm = NSFileManager::defaultManager();
  auto names = fm.contentsOfDirectoryAtPath(kWeeAppPluginsFolder);
  // Directory listings come in no promised order; rows follow widgets_, so sorting here fixes
  // their order on screen.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    std::string path = kWeeAppPluginsFolder + name;
    // The system's own folders there (the stocks widget's art) are no bundles.
    if (!name.ends_with(".bundle") || !fm.fileExistsAtPath(path + "/Info.plist")) continue;
    auto bundle = NSBundle::bundleWithPath(path);
    Class cls = nullptr;
    id object;
    // Both steps can run the bundle's own code: loading its principal class and making the object.
    // If either throws, object stays null, the cast below gives null, and the bundle is skipped.
    contained(path, "its initialiser", [&] {
      kg::LoadingBundle loading(path);
      cls = bundle ? bundle->principalClass() : nullptr;
      object = cls ? cls->createInstance() : nullptr;
    });
    auto controller = std::dynamic_pointer_cast<BBWeeAppController>(object);
    if (!controller) {
      NSLog("BulletinBoard: %@ has no widget controller; skipped", path);
      continue;
    }
    NSLog("BulletinBoard: loaded %@ (%@)", path, cls->name());
    widgets_.push_back({path, object, controller, nullptr});
  }
}

std::vector<std::string> WidgetHost::widgetPaths() const {
  std::vector<std::string> paths;
  for (const auto& w : widgets_) paths.push_back(w.bundlePath);
  return paths;
}

void WidgetHost::layoutWindow() {
  CGRect screen = UIScreen::mainScreen()->bounds();
  int orientation = UIDevice::currentDevice()->orientation();
  // The screen's bounds are taken as portrait and swapped for landscape: 320 by 480 becomes 480 by
  // 320.
  double width = isLandscape(orientation) ? screen.size.height : screen.size.width;
  double height = isLandscape(orientation) ? screen.size.width : screen.size.height;
  window_->setFrame(CGRectMake(0, 0, width, height));
  double y = kFirstRowY;
  for (auto& w : widgets_) {
    // A widget has no row while the host is closed or when it gave no usable view; it takes up no
    // height.
    if (!w.row) continue;
    w.row->setFrame(rowFrame(width, y, w.row->frame().size.height));
    for (const auto& view : w.row->subviews()) fitToRow(*view, w.row->frame().size.width);
    y += w.row->frame().size.height;
  }
  if (grabber_) {
    grabber_->setFrame(CGRectMake(std::round((width - kGrabberWidth) / 2), height - kGrabberHeight,
                                  kGrabberWidth, kGrabberHeight));
  }
  // The status bar is made for one width, so a resized window needs a new one.
  if (open_) refreshStatusBar();
}

void WidgetHost::refreshStatusBar() {
  if (statusBar_) statusBar_->removeFromSuperview();
  statusBar_ =
      kg::app::makeStatusBar(window_->frame().size.width, false, UIStatusBarStyleBlackOpaque);
  window_->addSubview(statusBar_);
}

bool WidgetHost::open() {
  if (open_) return false;
  // Has to be set before layoutWindow runs below, which makes the status bar only while this is
  // true.
  open_ = true;
  kg::device::setNotificationCenterOpen(true);
  // Every page reads its own settings and radios: an opening looks at each
  // file once, as the instant it opens shows it.
  kg::OneLook look;
  for (auto& w : widgets_) {
    contained(w.bundlePath, "viewWillAppear", [&] { w.controller->viewWillAppear(); });
  }
  double y = kFirstRowY;
  double width = window_->frame().size.width;
  for (auto& w : widgets_) {
    std::shared_ptr<UIView> view;
    float height = 0;
    bool ok = contained(w.bundlePath, "view", [&] {
      view = w.controller->view();
      height = w.controller->viewHeight();
    });
    // A widget that threw, has no view or reports no height gets no row, yet still receives the
    // appear and disappear calls. Heights of 71, 0 and 60 put rows at y = 20 and y = 91.
    if (!ok || !view || height <= 0) continue;
    w.row = kg::initWithFrame<UIView>(rowFrame(width, y, height));
    w.row->addSubview(view);
    fitToRow(*view, w.row->frame().size.width);
    window_->addSubview(w.row);
    y += height;
  }
  auto grabber = kg::initWithFrame<UIImageView>(CGRectZero);
  grabber->setImage(UIImage::imageWithContentsOfFile(kGrabber));
  grabber_ = grabber;
  window_->addSubview(grabber_);
  // Gives the grabber its real frame, as it was made with an empty one, and settles the row widths
  // before the widgets hear about the orientation.
  layoutWindow();
  rotateWidgets(UIDevice::currentDevice()->orientation());
  for (auto& w : widgets_) {
    contained(w.bundlePath, "viewDidAppear", [&] { w.controller->viewDidAppear(); });
  }
  window_->layoutIfNeeded();
  return true;
}

bool WidgetHost::close() {
  if (!open_) return false;
  open_ = false;
  // Comes first, while the rows are still in the window and the widgets have not been told to
  // disappear, because cancel actions may run widget code.
  dismissPresentedViews(*window_);
  for (auto& w : widgets_) {
    contained(w.bundlePath, "viewWillDisappear", [&] { w.controller->viewWillDisappear(); });
  }
  for (auto& w : widgets_) {
    if (w.row) w.row->removeFromSuperview();
    // An empty row makes layoutWindow pass over the widget until the next open builds a new one.
    w.row.reset();
  }
  for (auto* view : {&grabber_, &statusBar_}) {
    if (*view) (*view)->removeFromSuperview();
    view->reset();
  }
  kg::device::setNotificationCenterOpen(false);
  return true;
}

void WidgetHost::rotateWidgets(int orientation) {
  for (auto& w : widgets_) {
    // The question and the notice share one guarded call: if the question throws, that widget gets
    // no notice.
    contained(w.bundlePath, "rotation", [&] {
      if (w.controller->shouldAutorotateToInterfaceOrientation(orientation)) {
        w.controller->willAnimateRotationToInterfaceOrientation(orientation);
      }
    });
  }
}

void WidgetHost::rotate(int orientation) {
  // layoutWindow reads the orientation back from the device, so it must be stored first. A closed
  // host still resizes its window, and open passes the orientation to the widgets later.
  UIDevice::currentDevice()->setOrientation(orientation);
  kg::device::updateState([&](kg::device::State& s) { s.orientation = orientation; });
  layoutWindow();
  if (open_) rotateWidgets(orientation);
  window_->layoutIfNeeded();
}

}  // namespace kg::springboard
