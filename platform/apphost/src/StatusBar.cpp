#include <KGAppHost/StatusBar.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGDevice/StatusBarOverrides.h>
#include <KGRuntime/Clock.h>
#include <KGUIKit/TextMetrics.h>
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

#include "StatusBarGlyph.h"

namespace kg::app {
namespace {

using Kind = StatusBarGlyph::Kind;

constexpr double kTextSize = 12;
constexpr double kMargin = 5;
constexpr double kGap = 4;

std::shared_ptr<UILabel> barLabel(const std::string& text, CGRect frame,
                                  UITextAlignment alignment) {
  auto label = kg::initWithFrame<UILabel>(frame);
  label->setText(text);
  label->setFont(UIFont::boldSystemFontOfSize(kTextSize));
  label->setTextColor(UIColor::whiteColor());
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextAlignment(alignment);
  return label;
}

double textWidth(const std::string& text) {
  return std::ceil(kg::ui::systemFontTextWidth(text, kTextSize, true));
}

std::string ownCarrier(const kg::device::Profile& profile, const kg::device::State& state) {
  if (state.airplaneMode) return "";
  if (!profile.hasCellular) return profile.modelName.starts_with("iPod") ? "iPod" : "iPad";
  return profile.carrierName.empty() ? "No Service" : profile.carrierName;
}

std::string ownTime() {
  std::time_t t = static_cast<std::time_t>(kg::wallNow());
  std::tm tm{};
  ::localtime_r(&t, &tm);
  int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d %s", hour, tm.tm_min, tm.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

// Lays the glyphs and texts out from the left edge.
class LeftSide {
 public:
  LeftSide(UIView& bar) : bar_(bar) {}
  void glyph(Kind kind) {
    bar_.addSubview(StatusBarGlyph::make(
        kind, CGRectMake(x_, 0, StatusBarGlyph::widthOf(kind), kStatusBarHeight)));
    x_ += StatusBarGlyph::widthOf(kind) + kGap;
  }
  void text(const std::string& text) {
    const double width = textWidth(text);
    bar_.addSubview(
        barLabel(text, CGRectMake(x_, 0, width, kStatusBarHeight), UITextAlignmentLeft));
    x_ += width + kGap;
  }
  double x() const { return x_; }

 private:
  UIView& bar_;
  double x_ = kMargin;
};

}  // namespace

StatusBarContents statusBarContents() {
  auto profile = kg::device::currentProfile();
  auto state = kg::device::currentState();
  auto overrides = kg::device::statusBarOverrides();
  StatusBarContents c;
  c.airplane = state.airplaneMode;
  c.signal = profile.hasCellular && !state.airplaneMode;
  c.carrier = overrides.carrier && !c.airplane ? *overrides.carrier : ownCarrier(profile, state);
  c.wifi = state.wifiEnabled && !profile.wifiNetworkName.empty();
  c.bluetooth = state.bluetoothPowered;
  c.locked = state.locked;
  c.time = overrides.time ? *overrides.time : ownTime();
  c.batteryPercent =
      overrides.batteryPercent
          ? *overrides.batteryPercent
          : static_cast<int>(std::lround(std::clamp(state.batteryLevel, 0.0, 1.0) * 100));
  c.battery = std::to_string(c.batteryPercent) + "%";
  return c;
}

std::string statusBarCarrier() {
  return statusBarContents().carrier;
}

std::string statusBarTime() {
  return statusBarContents().time;
}

std::string statusBarBattery() {
  return statusBarContents().battery;
}

std::shared_ptr<UIView> makeStatusBar(double width, bool networkActivity, bool translucent) {
  const StatusBarContents c = statusBarContents();
  auto bar = kg::initWithFrame<UIView>(CGRectMake(0, 0, width, kStatusBarHeight));
  bar->setBackgroundColor(translucent ? UIColor::colorWithWhite(0, 0.5) : UIColor::blackColor());

  LeftSide left(*bar);
  if (c.airplane) left.glyph(Kind::Airplane);
  if (c.signal) left.glyph(Kind::Signal);
  if (!c.carrier.empty()) left.text(c.carrier);
  if (c.wifi) left.glyph(Kind::WiFi);
  if (networkActivity) {
    auto spinner = kg::plainInit<UIActivityIndicatorView>();
    spinner->initWithActivityIndicatorStyle(UIActivityIndicatorViewStyleWhite);
    spinner->setFrame(CGRectMake(left.x(), 2, 16, 16));
    spinner->startAnimating();
    bar->addSubview(spinner);
  }

  if (c.locked) {
    const double w = StatusBarGlyph::widthOf(Kind::Lock);
    bar->addSubview(
        StatusBarGlyph::make(Kind::Lock, CGRectMake(std::round((width - w) / 2), 0, w, 20)));
  } else {
    bar->addSubview(barLabel(c.time, CGRectMake(width / 2 - 50, 0, 100, kStatusBarHeight),
                             UITextAlignmentCenter));
  }

  double right = width - kMargin - StatusBarGlyph::widthOf(Kind::Battery);
  bar->addSubview(StatusBarGlyph::make(
      Kind::Battery, CGRectMake(right, 0, StatusBarGlyph::widthOf(Kind::Battery), 20),
      c.batteryPercent));
  const double percentWidth = textWidth(c.battery);
  right -= kGap + percentWidth;
  bar->addSubview(barLabel(c.battery, CGRectMake(right, 0, percentWidth, kStatusBarHeight),
                           UITextAlignmentRight));
  if (c.bluetooth) {
    right -= kGap + StatusBarGlyph::widthOf(Kind::Bluetooth);
    bar->addSubview(StatusBarGlyph::make(
        Kind::Bluetooth, CGRectMake(right, 0, StatusBarGlyph::widthOf(Kind::Bluetooth), 20)));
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
