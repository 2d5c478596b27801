/*
 * Builds the status bar as a view, and the texts it shows as strings. Device profile, state and
 * overrides are merged into one StatusBarContents by statusBarContents(), which makeStatusBar()
 * and the three text functions call afresh, so a bar shows the moment it was built and a later
 * change needs a new one. makeStatusBar() places its items inwards from both edges, with the time
 * or the lock in the middle. showStatusBar() asks the application for its settings and puts the
 * bar into a window.
 */
#include <KGAppHost/StatusBar.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGDevice/StatusBarOverrides.h>
#include <KGRuntime/Clock.h>
#include <KGUIKit/DrawingContext.h>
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

// The font in barLabel() and the measuring in textWidth() both use this size; they must agree, or
// frames would no longer fit their texts.
constexpr double kTextSize = 12;
constexpr double kMargin = 5;
constexpr double kGap = 4;

// How the bar writes in its style: dark on the grey bar, with a light
// shadow below, white on the black ones.
struct Look {
  kg::ui::RGBA ink{1, 1, 1, 1};
  bool grey = false;
};

// Every style but the default one gets the white ink of Look's initializers, the translucent bar
// included.
Look lookOf(UIStatusBarStyle style) {
  if (style == UIStatusBarStyleDefault) return {{0.2, 0.2, 0.22, 1}, true};
  return {};
}

// The default style's bar: a grey gradient with a dark line below it.
class GreyBar : public UIView {
 public:
  void drawRect(kg::ui::DrawingContext& c, const CGRect& rect) override {
    const double w = rect.size.width, h = rect.size.height;
    c.fillPathWithLinearGradient(UIBezierPath::bezierPathWithRect(CGRectMake(0, 0, w, h)), {0, 0},
                                 {0, h}, {0.86, 0.86, 0.87, 1}, {0.62, 0.62, 0.64, 1});
    c.setFillColor(kg::ui::RGBA{0.36, 0.36, 0.38, 1});
    c.fillRect(CGRectMake(0, h - 1, w, 1));
  }
};

std::shared_ptr<UILabel> barLabel(const Look& look, const std::string& text, CGRect frame,
                                  UITextAlignment alignment) {
  auto label = kg::initWithFrame<UILabel>(frame);
  label->setText(text);
  label->setFont(UIFont::boldSystemFontOfSize(kTextSize));
  label->setTextColor(UIColor::colorWithRed(look.ink.r, look.ink.g, look.ink.b, look.ink.a));
  if (look.grey) {
    label->setShadowColor(UIColor::colorWithWhite(1, 0.6));
    label->setShadowOffset({0, 1});
  }
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextAlignment(alignment);
  return label;
}

// Rounded up, since a frame even a fraction narrower than its text could cut it off: 41.2 becomes
// 42.
double textWidth(const std::string& text) {
  return std::ceil(kg::ui::systemFontTextWidth(text, kTextSize, true));
}

// Airplane mode is checked first, so a device without cellular shows no name then either. The
// empty string makes makeStatusBar() leave the text out.
std::string ownCarrier(const kg::device::Profile& profile, const kg::device::State& state) {
  if (state.airplaneMode) return "";
  if (!profile.hasCellular) return profile.modelName.starts_with("iPod") ? "iPod" : "iPad";
  return profile.carrierName.empty() ? "No Service" : profile.carrierName;
}

std::string ownTime() {
  std::time_t t = static_cast<std::time_t>(kg::wallNow());
  std::tm tm{};
  ::localtime_r(&t, &tm);
  // Hours 0 and 12 both leave remainder 0 and read as 12: 0:05 is 12:05 AM, 12:05 is 12:05 PM,
  // 13:05 is 1:05 PM.
  int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d %s", hour, tm.tm_min, tm.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

// Lays the glyphs and texts out from the left edge.
class LeftSide {
 public:
  LeftSide(UIView& bar, const Look& look) : bar_(bar), look_(look) {}
  void glyph(Kind kind) {
    bar_.addSubview(StatusBarGlyph::make(
        kind, CGRectMake(x_, 0, StatusBarGlyph::widthOf(kind), kStatusBarHeight), look_.ink));
    // Moves past the item and its gap, ready for the next: an airplane 17 wide at 5 leaves x_ at
    // 26.
    x_ += StatusBarGlyph::widthOf(kind) + kGap;
  }
  void text(const std::string& text) {
    const double width = textWidth(text);
    bar_.addSubview(
        barLabel(look_, text, CGRectMake(x_, 0, width, kStatusBarHeight), UITextAlignmentLeft));
    x_ += width + kGap;
  }
  double x() const { return x_; }

 private:
  // Both are references: the bar and the look must outlive this helper.
  UIView& bar_;
  const Look& look_;
  double x_ = kMargin;
};

}  // namespace

StatusBarContents statusBarContents() {
  const auto& profile = kg::device::currentProfile();
  auto state = kg::device::currentState();
  auto overrides = kg::device::statusBarOverrides();
  StatusBarContents c;
  c.airplane = state.airplaneMode;
  c.signal = profile.hasCellular && !state.airplaneMode;
  // Airplane mode beats the override, as ownCarrier() then returns an empty text. An override that
  // is set but empty still counts, and hides the carrier.
  c.carrier = overrides.carrier && !c.airplane ? *overrides.carrier : ownCarrier(profile, state);
  c.wifi = state.wifiEnabled && !profile.wifiNetworkName.empty();
  c.bluetooth = state.bluetoothPowered;
  c.locked = state.locked;
  c.time = overrides.time ? *overrides.time : ownTime();
  // The device's level is a fraction: 0.456 becomes 46, and 1.2 is held at 100. An override is
  // taken as given; drawBattery() clamps it for the drawing alone.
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

std::shared_ptr<UIView> makeStatusBar(double width, bool networkActivity, UIStatusBarStyle style) {
  const StatusBarContents c = statusBarContents();
  const Look look = lookOf(style);
  const CGRect frame = CGRectMake(0, 0, width, kStatusBarHeight);
  std::shared_ptr<UIView> bar;
  if (look.grey) {
    bar = kg::initWithFrame<GreyBar>(frame);
    bar->setBackgroundColor(UIColor::clearColor());
  } else {
    bar = kg::initWithFrame<UIView>(frame);
    bar->setBackgroundColor(style == UIStatusBarStyleBlackTranslucent
                                ? UIColor::colorWithWhite(0, 0.5)
                                : UIColor::blackColor());
  }

  LeftSide left(*bar, look);
  if (c.airplane) left.glyph(Kind::Airplane);
  if (c.signal) left.glyph(Kind::Signal);
  if (!c.carrier.empty()) left.text(c.carrier);
  if (c.wifi) left.glyph(Kind::WiFi);
  if (networkActivity) {
    auto spinner = kg::plainInit<UIActivityIndicatorView>();
    spinner->initWithActivityIndicatorStyle(look.grey ? UIActivityIndicatorViewStyleGray
                                                      : UIActivityIndicatorViewStyleWhite);
    // The spinner does not move left.x(), so it has to stay the last item on this side.
    spinner->setFrame(CGRectMake(left.x(), 2, 16, 16));
    spinner->startAnimating();
    bar->addSubview(spinner);
  }

  if (c.locked) {
    // The lock takes the place of the time. Rounding puts it on a whole point: 13 wide in 320, it
    // starts at 154 rather than 153.5.
    const double w = StatusBarGlyph::widthOf(Kind::Lock);
    bar->addSubview(StatusBarGlyph::make(
        Kind::Lock, CGRectMake(std::round((width - w) / 2), 0, w, kStatusBarHeight), look.ink));
  } else {
    bar->addSubview(barLabel(look, c.time, CGRectMake(width / 2 - 50, 0, 100, kStatusBarHeight),
                             UITextAlignmentCenter));
  }

  const double batteryWidth = StatusBarGlyph::widthOf(Kind::Battery);
  // The left edge of the item placed last; each further one moves it inwards by a gap and its own
  // width. In 320 points the battery starts at 289, and a percentage 30 wide at 255.
  double right = width - kMargin - batteryWidth;
  bar->addSubview(StatusBarGlyph::make(Kind::Battery,
                                       CGRectMake(right, 0, batteryWidth, kStatusBarHeight),
                                       look.ink, c.batteryPercent));
  const double percentWidth = textWidth(c.battery);
  right -= kGap + percentWidth;
  bar->addSubview(barLabel(look, c.battery, CGRectMake(right, 0, percentWidth, kStatusBarHeight),
                           UITextAlignmentRight));
  if (c.bluetooth) {
    const double w = StatusBarGlyph::widthOf(Kind::Bluetooth);
    right -= kGap + w;
    bar->addSubview(
        StatusBarGlyph::make(Kind::Bluetooth, CGRectMake(right, 0, w, kStatusBarHeight), look.ink));
  }
  return bar;
}

// Returns null and adds nothing while the application hides its bar, so callers have to check.
std::shared_ptr<UIView> showStatusBar(UIWindow& window) {
  auto app = UIApplication::sharedApplication();
  if (app->isStatusBarHidden()) return nullptr;
  auto bar = makeStatusBar(window.frame().size.width, app->isNetworkActivityIndicatorVisible(),
                           app->statusBarStyle());
  window.addSubview(bar);
  return bar;
}

}  // namespace kg::app
