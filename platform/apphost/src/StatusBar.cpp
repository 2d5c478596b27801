#include <KGAppHost/StatusBar.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGRuntime/Clock.h>
#include <UIKit/UIActivityIndicatorView.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIFont.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIWindow.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace kg::app {
namespace {

std::shared_ptr<UILabel> barLabel(const std::string& text, CGRect frame,
                                  UITextAlignment alignment) {
  auto label = kg::initWithFrame<UILabel>(frame);
  label->setText(text);
  label->setFont(UIFont::boldSystemFontOfSize(12));
  label->setTextColor(UIColor::whiteColor());
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextAlignment(alignment);
  return label;
}

}  // namespace

std::string statusBarCarrier() {
  auto profile = kg::device::currentProfile();
  auto state = kg::device::currentState();
  if (!profile.hasCellular || state.airplaneMode || profile.carrierName.empty())
    return "No Service";
  return profile.carrierName;
}

std::string statusBarTime() {
  std::time_t t = static_cast<std::time_t>(kg::wallNow());
  std::tm tm{};
  ::localtime_r(&t, &tm);
  int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d %s", hour, tm.tm_min, tm.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

std::string statusBarBattery() {
  double level = std::clamp(kg::device::currentState().batteryLevel, 0.0, 1.0);
  return std::to_string(static_cast<int>(std::lround(level * 100))) + " %";
}

std::shared_ptr<UIView> makeStatusBar(double width, bool networkActivity) {
  auto bar = kg::initWithFrame<UIView>(CGRectMake(0, 0, width, kStatusBarHeight));
  bar->setBackgroundColor(UIColor::blackColor());
  std::string carrier = statusBarCarrier();
  bar->addSubview(barLabel(carrier, CGRectMake(6, 0, 110, kStatusBarHeight), UITextAlignmentLeft));
  bar->addSubview(barLabel(statusBarTime(), CGRectMake(width / 2 - 50, 0, 100, kStatusBarHeight),
                           UITextAlignmentCenter));
  bar->addSubview(barLabel(statusBarBattery(), CGRectMake(width - 66, 0, 60, kStatusBarHeight),
                           UITextAlignmentRight));
  if (networkActivity) {
    auto spinner = kg::plainInit<UIActivityIndicatorView>();
    spinner->initWithActivityIndicatorStyle(UIActivityIndicatorViewStyleWhite);
    spinner->setFrame(CGRectMake(6 + 7.0 * static_cast<double>(carrier.size()) + 6, 2, 16, 16));
    spinner->startAnimating();
    bar->addSubview(spinner);
  }
  return bar;
}

std::shared_ptr<UIView> showStatusBar(UIWindow& window) {
  auto app = UIApplication::sharedApplication();
  if (app->isStatusBarHidden()) return nullptr;
  auto bar = makeStatusBar(window.frame().size.width, app->isNetworkActivityIndicatorVisible());
  window.addSubview(bar);
  return bar;
}

}  // namespace kg::app
