/*
 * Draws the lock screen and turns a drag along its track into an unlock. init makes the window and
 * the track once, and refresh rebuilds the views around them, so init must come before setUnlock
 * and refresh, which use both without a check. In the track, the touch methods change one offset,
 * drawRect paints the knob and the fading text from it, and a release at the far end calls the
 * stored function.
 */
#include "LockScreen.h"

#include <KGAppHost/StatusBar.h>
#include <KGRuntime/Clock.h>
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIFont.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UIScreen.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "Wallpaper.h"

namespace kg::springboard {
namespace {

using kg::ui::RGBA;

constexpr double kClockBandHeight = 96;
constexpr double kTrackBandHeight = 96;
constexpr const char* kSlideText = "slide to unlock";

// The lock screen's clock has no AM or PM: "9:41".
std::string clockText() {
  std::string time = kg::app::statusBarTime();
  // Each suffix is three bytes with its space, so "9:41 AM" becomes "9:41"; a time without one
  // passes unchanged.
  if (time.ends_with(" AM") || time.ends_with(" PM")) time.resize(time.size() - 3);
  return time;
}

// "Monday, January 4".
std::string dateText() {
  std::time_t t = static_cast<std::time_t>(kg::wallNow());
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%A, %B ", &tm);
  // The day is added apart from strftime, whose %d would pad it to "04".
  return buf + std::to_string(tm.tm_mday);
}

std::shared_ptr<UILabel> label(const std::string& text, CGRect frame, double size, bool bold,
                               std::shared_ptr<UIColor> colour) {
  auto l = kg::initWithFrame<UILabel>(frame);
  l->setText(text);
  l->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
  l->setTextColor(std::move(colour));
  l->setBackgroundColor(UIColor::clearColor());
  l->setTextAlignment(UITextAlignmentCenter);
  l->setUserInteractionEnabled(false);
  return l;
}

// A dark glassy band, lighter at its top edge, as the phone frames the clock
// and the track.
std::shared_ptr<UIView> band(CGRect frame) {
  auto view = kg::initWithFrame<UIView>(frame);
  view->setBackgroundColor(UIColor::colorWithWhite(0, 0.55));
  auto edge = kg::initWithFrame<UIView>(CGRectMake(0, 0, frame.size.width, 1));
  edge->setBackgroundColor(UIColor::colorWithWhite(1, 0.18));
  view->addSubview(edge);
  return view;
}

void fillGradient(kg::ui::DrawingContext& c, const UIBezierPath& path, const CGRect& r, RGBA top,
                  RGBA bottom) {
  c.fillPathWithLinearGradient(path, {r.origin.x, r.origin.y},
                               {r.origin.x, r.origin.y + r.size.height}, top, bottom);
}

}  // namespace

void UnlockTrack::drawRect(kg::ui::DrawingContext& c, const CGRect&) {
  const CGRect track = CGRectMake(0, 0, kWidth, kHeight);
  const auto well = UIBezierPath::bezierPathWithRoundedRect(track, 10);
  fillGradient(c, well, track, {0.05, 0.05, 0.05, 0.9}, {0.2, 0.2, 0.2, 0.9});
  c.setStrokeColor(RGBA{1, 1, 1, 0.25});
  // Half a point of inset keeps a one-point outline wholly inside the view instead of cut at its
  // edge.
  c.strokePath(UIBezierPath::bezierPathWithRoundedRect(CGRectInset(track, 0.5, 0.5), 10));

  kg::ui::TextStyle style;
  style.pointSize = 22;
  // The text fades as the knob moves: alpha is 0.75 at rest, 0.5 at offset 20 and 0 from offset 60
  // on, where max keeps it from going negative.
  style.color = {1, 1, 1, std::max(0.0, 0.75 - offset_ / 80)};
  style.alignment = UITextAlignmentCenter;
  // The text is centred to the right of the resting knob, from 86 to 280, and stays there while
  // the knob slides over it.
  const double textLeft = 4 + kKnobWidth;
  c.drawText(kSlideText, style, CGRectMake(textLeft, 0, kWidth - textLeft - 4, kHeight));

  const CGRect knob = CGRectMake(4 + offset_, 4, kKnobWidth, kHeight - 8);
  const auto cap = UIBezierPath::bezierPathWithRoundedRect(knob, 8);
  fillGradient(c, cap, knob, {0.98, 0.98, 0.98, 1}, {0.68, 0.68, 0.7, 1});
  // The arrow the finger pushes.
  const double cx = knob.origin.x + knob.size.width / 2, cy = knob.origin.y + knob.size.height / 2;
  UIBezierPath arrow;
  arrow.moveToPoint({cx - 13, cy - 4});
  arrow.addLineToPoint({cx + 2, cy - 4});
  arrow.addLineToPoint({cx + 2, cy - 11});
  arrow.addLineToPoint({cx + 14, cy});
  arrow.addLineToPoint({cx + 2, cy + 11});
  arrow.addLineToPoint({cx + 2, cy + 4});
  arrow.addLineToPoint({cx - 13, cy + 4});
  arrow.closePath();
  c.setFillColor(RGBA{0.45, 0.46, 0.5, 1});
  c.fillPath(arrow);
}

void UnlockTrack::touchesBegan(const UITouch& touch) {
  const CGPoint p = touch.locationInView(sharedAs<UIView>());
  // Only x decides whether the knob was hit: at rest it spans 4 to 86. A touch elsewhere on the
  // track leaves dragging_ false, and later moves are then ignored.
  dragging_ = p.x >= 4 + offset_ && p.x <= 4 + offset_ + kKnobWidth;
  // Keeping this distance stops the knob from jumping to the finger: a touch at 30 stores 30, and
  // a move to 130 gives offset 100.
  grabX_ = p.x - offset_;
}

void UnlockTrack::touchesMoved(const UITouch& touch) {
  if (!dragging_) return;
  // The range is 0 to 194 (284 - 82 - 8), which leaves a 4-point margin at either end.
  offset_ = std::clamp(touch.locationInView(sharedAs<UIView>()).x - grabX_, 0.0, travel());
  setNeedsDisplay();
}

void UnlockTrack::touchesEnded(const UITouch& touch) {
  // The release point counts as a last move, so a finger lifted past the last reported position
  // can still reach the end.
  touchesMoved(touch);
  // One point of slack: an offset of 193 or more counts as the end. It has to be worked out before
  // the reset below.
  const bool atEnd = dragging_ && offset_ >= travel() - 1;
  dragging_ = false;
  offset_ = 0;
  setNeedsDisplay();
  // Called last, so the knob is already back at rest when the function runs.
  if (atEnd && unlock_) unlock_();
}

void UnlockTrack::touchesCancelled(const UITouch&) {
  dragging_ = false;
  offset_ = 0;
  setNeedsDisplay();
}

std::optional<kg::ui::TextLine> UnlockTrack::dumpText() const {
  return kg::ui::TextLine{std::string("slider ") + kg::ui::quotedText(kSlideText)};
}

void UnlockTrack::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("text", kSlideText);
  fields.add("knobOffset", offset_);
}

bool LockScreen::init() {
  window_ = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
  window_->setBackgroundColor(UIColor::blackColor());
  track_ =
      kg::initWithFrame<UnlockTrack>(CGRectMake(0, 0, UnlockTrack::kWidth, UnlockTrack::kHeight));
  track_->setBackgroundColor(UIColor::clearColor());
  return true;
}

void LockScreen::setUnlock(std::function<void()> unlock) {
  track_->setUnlock(std::move(unlock));
}

void LockScreen::refresh() {
  auto old = window_->subviews();  // a copy: removing changes the window's list
  for (const auto& view : old) view->removeFromSuperview();
  const CGSize size = window_->frame().size;
  window_->addSubview(makeWallpaperView(size));
  window_->addSubview(kg::app::makeStatusBar(size.width, false, UIStatusBarStyleBlackTranslucent));

  auto top = band(CGRectMake(0, kg::app::kStatusBarHeight, size.width, kClockBandHeight));
  top->addSubview(
      label(clockText(), CGRectMake(0, 4, size.width, 62), 60, false, UIColor::whiteColor()));
  top->addSubview(label(dateText(), CGRectMake(0, 68, size.width, 22), 17, true,
                        UIColor::colorWithWhite(0.85, 1)));
  window_->addSubview(top);

  auto bottom = band(CGRectMake(0, size.height - kTrackBandHeight, size.width, kTrackBandHeight));
  // Rounded to whole points; a 320-point width puts the track at (18, 22) in its band.
  track_->setFrame(CGRectMake(std::round((size.width - UnlockTrack::kWidth) / 2),
                              std::round((kTrackBandHeight - UnlockTrack::kHeight) / 2),
                              UnlockTrack::kWidth, UnlockTrack::kHeight));
  // The same track goes into each new band, so its unlock function carries over a refresh.
  bottom->addSubview(track_);
  window_->addSubview(bottom);
  window_->layoutIfNeeded();
}

}  // namespace kg::springboard
