#pragma once
// One pictogram of the status bar, drawn in white in its frame.
#include <KGUIKit/DrawingContext.h>
#include <UIKit/UIView.h>

namespace kg::app {

class StatusBarGlyph : public UIView {
 public:
  enum class Kind { Signal, Airplane, WiFi, Bluetooth, Lock, Battery };
  static std::shared_ptr<StatusBarGlyph> make(Kind kind, CGRect frame, kg::ui::RGBA ink,
                                              int batteryPercent = 100);

  const char* className() const override { return "StatusBarGlyph"; }
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  std::optional<kg::ui::TextLine> dumpText() const override;
  void dumpFields(kg::ui::DumpFields& fields) const override;

  // The width each kind takes in the bar.
  static double widthOf(Kind kind);

 private:
  Kind kind_ = Kind::Signal;
  kg::ui::RGBA ink_{1, 1, 1, 1};
  int batteryPercent_ = 100;
};

}  // namespace kg::app
