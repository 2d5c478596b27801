#pragma once
// The lock screen: the wallpaper under the status bar (with its padlock),
// the time and date at the top and the "slide to unlock" track at the
// bottom. It takes every touch, so nothing below it can be reached; a slide
// of the knob to the track's end unlocks.
#include <Foundation/NSObject.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIWindow.h>

#include <functional>
#include <memory>

namespace kg::springboard {

// The track and its knob. The knob follows a finger that went down on it
// and unlocks when let go at the track's end; anywhere short of that it
// springs back.
class UnlockTrack : public UIView {
 public:
  static constexpr double kWidth = 284, kHeight = 52, kKnobWidth = 82;

  const char* className() const override { return "UnlockTrack"; }
  void setUnlock(std::function<void()> unlock) { unlock_ = std::move(unlock); }
  double knobOffset() const { return offset_; }

  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  void touchesBegan(const UITouch& touch) override;
  void touchesMoved(const UITouch& touch) override;
  void touchesEnded(const UITouch& touch) override;
  void touchesCancelled(const UITouch& touch) override;
  std::optional<kg::ui::TextLine> dumpText() const override;
  void dumpFields(kg::ui::DumpFields& fields) const override;

 private:
  double travel() const { return kWidth - kKnobWidth - 8; }
  bool dragging_ = false;
  double grabX_ = 0;  // where on the knob the finger holds it
  double offset_ = 0;
  std::function<void()> unlock_;
};

class LockScreen : public NSObject {
 public:
  bool init() override;
  void setUnlock(std::function<void()> unlock);
  // Lays the screen out afresh for the window's size and the time now.
  void refresh();
  const std::shared_ptr<UIWindow>& window() const { return window_; }

 private:
  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UnlockTrack> track_;
  std::function<void()> unlock_;
};

}  // namespace kg::springboard
