#pragma once
// The ON/OFF switch, always 79 x 27 points: blue with "ON" on the left when
// on, grey with "OFF" on the right when off, the round-ended knob on the
// other side. A tap flips it and sends the value-changed event; setting it
// in code sends nothing.
#include <UIKit/UIControl.h>

class UISwitch : public UIControl {
 public:
  const char* className() const override { return "UISwitch"; }
  // The frame's size is the switch's own whatever is asked.
  bool initWithFrame(const CGRect& frame) override;
  void setFrame(const CGRect& frame) override;

  bool isOn() const { return on_; }
  void setOn(bool on) { on_ = on; }
  void setOn(bool on, bool /*animated*/) { on_ = on; }
  // The private alternate scheme: orange in place of blue when on.
  void setAlternateColors(bool alternate) { alternateColors_ = alternate; }
  bool alternateColors() const { return alternateColors_; }

  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  bool drawsBackgroundColor() const override { return false; }
  void dumpFields(kg::ui::DumpFields& fields) const override;
  // "switch on" or "switch off".
  std::optional<kg::ui::TextLine> dumpText() const override;

 protected:
  void touchEndedInside(const UITouch& touch) override;

 private:
  bool on_ = false;
  bool alternateColors_ = false;
};
