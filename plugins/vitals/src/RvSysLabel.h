#pragma once
// One row of the Vitals page: a title on the left and a value on the right,
// both chosen by the row's tag. The free-memory row refreshes its value on a
// timer.
#include <Foundation/NSRunLoop.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIView.h>

#include <cstdint>
#include <memory>
#include <string>

#include "SystemReading.h"

class RvSysLabel : public UIView {
 public:
  ~RvSysLabel() override;
  const char* className() const override { return "RvSysLabel"; }
  // A row of its own: its set-up and first layout share one reading.
  bool initWithFrame(const CGRect& frame) override;
  // A row of the page: its set-up and first layout use the page's reading.
  bool initWithFrame(const CGRect& frame, std::shared_ptr<kg::vitals::SystemReading> reading);

  // Sets the title (and the placeholder of rows 0, 2 and 3), then the value.
  void layoutSubviews() override;
  // Sets the value for the row's tag; the free-memory row instead schedules
  // its refresh, repeating only with live statistics on.
  void updateSystemSubtitles();
  void updateSystemSubtitles(kg::vitals::SystemReading& reading);
  // The refresh: sets the free-memory row's value; other rows do nothing.
  void updateActiveSystemSubtitles();

  static std::string commasForNumber(std::int64_t number);

  // On the identifier row: when the press has just begun, the edit menu
  // offers "Copy UDID to Pasteboard" over the value.
  void longPress(const id& gesture);
  // Puts the device's unique identifier on the general pasteboard.
  void copyUdidToPasteboard(const id& sender);
  bool canPerformAction(const std::string& action, const id& withSender) const override;
  void performAction(const std::string& action, const id& sender) override;

  const std::shared_ptr<UILabel>& lblTitle() const { return lblTitle_; }
  void setLblTitle(std::shared_ptr<UILabel> label) { lblTitle_ = std::move(label); }
  const std::shared_ptr<UILabel>& lblSubtitle() const { return lblSubtitle_; }
  void setLblSubtitle(std::shared_ptr<UILabel> label) { lblSubtitle_ = std::move(label); }
  // The run loop holds the timer; the row only stops it.
  std::shared_ptr<NSTimer> statsTimer() const { return statsTimer_.lock(); }

 private:
  void scheduleRefresh(bool liveStats);

  std::shared_ptr<UILabel> lblTitle_;
  std::shared_ptr<UILabel> lblSubtitle_;
  std::weak_ptr<NSTimer> statsTimer_;
  // Until the first layout, which takes it: later layouts read afresh.
  std::shared_ptr<kg::vitals::SystemReading> reading_;
};
