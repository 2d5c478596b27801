/*
 * Builds a row from two overlaid labels and fills them by tag at each layout. The tag must
 * therefore be set before the first layout, which uses up the reading handed over at set-up. Most
 * values are set at once, but the free-memory row waits for a timer that calls back into the row.
 * The identifier row adds a long press, whose menu leads through canPerformAction and
 * performAction to the pasteboard.
 */
#include "RvSysLabel.h"

#include <DeviceFormats.h>
#include <Shared/Keys.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIDevice.h>
#include <UIKit/UIFont.h>
#include <UIKit/UILongPressGestureRecognizer.h>
#include <UIKit/UIMenuController.h>
#include <UIKit/UIPasteboard.h>

#include <utility>

#include "SystemSubtitles.h"
#include "VitalsRows.h"

namespace {

// The menu item, canPerformAction and performAction all compare this one string, so the three
// cannot drift apart.
constexpr const char* kCopyUdidAction = "copyUdidToPasteboard:";

// Every row's labels look alike; fonts and colours are values, so all the
// rows share one of each.
struct RowStyle {
  std::shared_ptr<UIFont> font = UIFont::boldSystemFontOfSize(kg::vitals::kFontSize);
  std::shared_ptr<UIColor> clear = UIColor::clearColor();
  std::shared_ptr<UIColor> white = UIColor::whiteColor();
  std::shared_ptr<UIColor> lightGray = UIColor::lightGrayColor();
  std::shared_ptr<UIColor> black = UIColor::blackColor();
};

// Built on first use and kept for the life of the process, so creating a row allocates no further
// fonts or colours.
const RowStyle& rowStyle() {
  static const RowStyle style;
  return style;
}

std::shared_ptr<UILabel> makeLabel(const CGRect& frame, UITextAlignment alignment,
                                   std::shared_ptr<UIColor> textColor) {
  const auto& style = rowStyle();
  auto label = kg::initWithFrame<UILabel>(frame);
  label->setFont(style.font);
  label->setTextAlignment(alignment);
  label->setBackgroundColor(style.clear);
  label->setTextColor(std::move(textColor));
  label->setShadowColor(style.black);
  label->setShadowOffset(kg::vitals::kShadowOffset);
  return label;
}

}  // namespace

RvSysLabel::~RvSysLabel() {
  // The run loop would keep a repeating timer firing after the row is gone. The lock yields
  // nothing if the timer has already been released.
  if (auto timer = statsTimer_.lock()) timer->invalidate();
}

bool RvSysLabel::initWithFrame(const CGRect& frame) {
  return initWithFrame(frame, std::make_shared<kg::vitals::SystemReading>());
}

bool RvSysLabel::initWithFrame(const CGRect& frame,
                               std::shared_ptr<kg::vitals::SystemReading> reading) {
  if (!UIView::initWithFrame(frame)) return false;
  // Must be stored before the setting is read from it below.
  reading_ = std::move(reading);
  const auto& style = rowStyle();
  setBackgroundColor(style.clear);
  const CGRect labelFrame = kg::vitals::labelFrame(frame);
  const bool useBackground = reading_->setting(kg::shared::kKestrelgateUseBackground);
  // Both labels cover the same frame; only their opposite alignments keep title and value apart,
  // so a long value can run into its title.
  lblTitle_ =
      makeLabel(labelFrame, UITextAlignmentLeft, useBackground ? style.lightGray : style.white);
  lblSubtitle_ = makeLabel(labelFrame, UITextAlignmentRight, style.white);
  addSubview(lblTitle_);
  addSubview(lblSubtitle_);
  return true;
}

void RvSysLabel::layoutSubviews() {
  const int row = tag();
  lblTitle_->setText(std::string(kg::vitals::rowTitle(row)));
  // Runs at every layout, so these rows briefly return to their placeholder until the value is set
  // again.
  if (auto placeholder = kg::vitals::rowPlaceholder(row)) {
    lblSubtitle_->setText(std::string(*placeholder));
  }
  if (row == kg::vitals::kIdentifierRow) {
    lblSubtitle_->setTextAlignment(UITextAlignmentCenter);
    // Layout can run many times; without this test each pass would add another recognizer and one
    // press would be reported repeatedly.
    if (gestureRecognizers().empty()) {
      auto press = std::make_shared<UILongPressGestureRecognizer>();
      press->initWithTarget(sharedAs<RvSysLabel>(), &RvSysLabel::longPress);
      addGestureRecognizer(press);
    }
  }
  // Takes the reading and clears the member in one step. The local pointer keeps it alive during
  // the update, and the next layout finds null and reads anew.
  if (auto reading = std::exchange(reading_, nullptr)) {
    updateSystemSubtitles(*reading);
  } else {
    updateSystemSubtitles();
  }
}

void RvSysLabel::updateSystemSubtitles() {
  kg::vitals::SystemReading reading;
  updateSystemSubtitles(reading);
}

void RvSysLabel::updateSystemSubtitles(kg::vitals::SystemReading& reading) {
  if (tag() == kg::vitals::kFreeMemoryRow) {
    // No value is set here: the placeholder stays until the timer fires, 2 seconds later. With
    // live statistics off it fires once, so the figure still appears but then stands still.
    scheduleRefresh(reading.setting(kg::shared::kVitalsPluginLiveStats));
    return;
  }
  lblSubtitle_->setText(kg::vitals::systemSubtitle(tag(), reading));
}

void RvSysLabel::updateActiveSystemSubtitles() {
  if (tag() != kg::vitals::kFreeMemoryRow) return;
  // A fresh reading per tick.
  kg::vitals::SystemReading reading;
  lblSubtitle_->setText(kg::vitals::systemSubtitle(kg::vitals::kFreeMemoryRow, reading));
}

std::string RvSysLabel::commasForNumber(std::int64_t number) {
  return kg::devinfo::commasForNumber(number);
}

// The timer does not keep the row: a row the widget has dropped stops its
// timer as it goes, instead of refreshing unseen for as long as SpringBoard runs.
void RvSysLabel::scheduleRefresh(bool liveStats) {
  // Each layout schedules again, so the earlier timer has to stop first or several would refresh
  // the same row.
  if (auto previous = statsTimer_.lock()) previous->invalidate();
  // A strong pointer in the block would keep the row alive through its own timer, and the
  // destructor that stops the timer would never run.
  std::weak_ptr<RvSysLabel> row = sharedAs<RvSysLabel>();
  statsTimer_ = NSTimer::scheduledTimerWithTimeInterval(kg::vitals::kRefreshInterval, liveStats,
                                                        [row](NSTimer&) {
                                                          if (auto self = row.lock())
                                                            self->updateActiveSystemSubtitles();
                                                        });
}

void RvSysLabel::longPress(const id& gesture) {
  auto recognizer = std::dynamic_pointer_cast<UIGestureRecognizer>(gesture);
  // A long press reports further states as the finger moves and lifts; acting on those would open
  // the menu again.
  if (!recognizer || recognizer->state() != UIGestureRecognizerStateBegan) return;
  auto menu = UIMenuController::sharedMenuController();
  menu->setMenuItems({UIMenuItem::initWithTitle("Copy UDID to Pasteboard", kCopyUdidAction)});
  // The rectangle is in the row's own coordinates, since the label is its direct subview.
  menu->setTargetRect(lblSubtitle_->frame(), sharedAs<UIView>());
  menu->setMenuVisible(true, true);
}

void RvSysLabel::copyUdidToPasteboard(const id& /*sender*/) {
  UIPasteboard::generalPasteboard()->setString(UIDevice::currentDevice()->uniqueIdentifier());
}

bool RvSysLabel::canPerformAction(const std::string& action, const id& withSender) const {
  // The edit menu shows an item only if its action is accepted here; other actions keep UIView's
  // answer.
  return action == kCopyUdidAction || UIView::canPerformAction(action, withSender);
}

void RvSysLabel::performAction(const std::string& action, const id& sender) {
  // Maps the action's name to the method; a new menu action needs a branch here and in
  // canPerformAction.
  if (action == kCopyUdidAction) {
    copyUdidToPasteboard(sender);
    return;
  }
  UIView::performAction(action, sender);
}
