#pragma once
// The photo/video switch at the bar's right: a camera, a small track whose
// knob stands at the mode's side, and a film camera. A tap flips it.
#include <UIKit/UIView.h>

#include <functional>

namespace camera {

class CaptureModeSwitch : public UIView {
 public:
  static constexpr double kWidth = 76, kHeight = 30;

  const char* className() const override { return "CaptureModeSwitch"; }
  bool initWithFrame(const CGRect& frame) override;
  void setVideo(bool video);
  bool isVideo() const { return video_; }
  void setChanged(std::function<void(bool video)> changed) { changed_ = std::move(changed); }

  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  void touchesEnded(const UITouch& touch) override;
  // Drawn as pictures, it is named by the mode it shows, so tap-text finds it.
  std::string accessibilityLabel() const override { return video_ ? "Video" : "Photo"; }
  std::optional<kg::ui::TextLine> dumpText() const override;
  void dumpFields(kg::ui::DumpFields& fields) const override;

 private:
  bool video_ = false;
  std::shared_ptr<UIView> photoGlyph_, videoGlyph_;
  std::function<void(bool)> changed_;
};

}  // namespace camera
