/*
 * A switch that holds the Camera's mode and shows it in two ways: the glyph views are dimmed or
 * lit by alpha, while the track and knob are drawn in drawRect(). setVideo() is the one place that
 * changes the mode, and it updates both. A tap goes through it too and then tells the handler.
 */
#include "CaptureModeSwitch.h"

#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIImage.h>
#include <UIKit/UIImageView.h>

#include "CameraPictures.h"

namespace camera {
namespace {

// Fills the space between the glyphs: they cover x 2 to 18 and 58 to 74, the track 22 to 54. With
// y from 9 to 21 it is centred in the height of 30.
constexpr CGRect kTrack{{22, 9}, {32, 12}};

std::shared_ptr<UIView> glyph(const char* path, double x) {
  auto view = kg::initWithFrame<UIImageView>(
      CGRectMake(x, (CaptureModeSwitch::kHeight - kModeGlyph) / 2, kModeGlyph, kModeGlyph));
  view->setImage(UIImage::imageWithContentsOfFile(path));
  // Lets a tap on a glyph reach the switch itself.
  view->setUserInteractionEnabled(false);
  return view;
}

}  // namespace

bool CaptureModeSwitch::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  setBackgroundColor(UIColor::clearColor());
  photoGlyph_ = glyph(kPhotoMode, 2);
  videoGlyph_ = glyph(kVideoMode, kWidth - 2 - kModeGlyph);
  addSubview(photoGlyph_);
  addSubview(videoGlyph_);
  return true;
}

void CaptureModeSwitch::setVideo(bool video) {
  video_ = video;
  photoGlyph_->setAlpha(video ? 0.45 : 1);
  videoGlyph_->setAlpha(video ? 1 : 0.45);
  setNeedsDisplay();
}

void CaptureModeSwitch::drawRect(kg::ui::DrawingContext& c, const CGRect&) {
  c.setFillColor(kg::ui::RGBA{0, 0, 0, 0.6});
  c.fillPath(UIBezierPath::bezierPathWithRoundedRect(kTrack, kTrack.size.height / 2));
  const double knob = kTrack.size.height + 4;
  // The knob is 16 wide and overhangs the track by 2 on each side: x is 20 for photo and 54 - 16 +
  // 2 = 40 for video.
  const double x = video_ ? CGRectGetMaxX(kTrack) - knob + 2 : kTrack.origin.x - 2;
  const CGRect cap = CGRectMake(x, kTrack.origin.y - 2, knob, knob);
  c.fillPathWithLinearGradient(UIBezierPath::bezierPathWithRoundedRect(cap, knob / 2),
                               {0, cap.origin.y}, {0, CGRectGetMaxY(cap)}, {0.97, 0.97, 0.98, 1},
                               {0.65, 0.66, 0.7, 1});
}

void CaptureModeSwitch::touchesEnded(const UITouch&) {
  setVideo(!video_);
  // Called after the flip, so the handler gets the new mode. The check matters because calling an
  // empty std::function throws.
  if (changed_) changed_(video_);
}

std::optional<kg::ui::TextLine> CaptureModeSwitch::dumpText() const {
  return kg::ui::TextLine{"mode switch " + kg::ui::quotedText(accessibilityLabel()), true, true};
}

void CaptureModeSwitch::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("mode", video_ ? "video" : "photo");
}

}  // namespace camera
