/*
 * Paints what a view shows by itself, picking the painter by the view's class. The painters work
 * in the view's own coordinates, with the origin at its top left, and hand text and pictures to
 * the shared drawing functions. Label styles are built in one place, which buttons reuse for their
 * titles before overriding colour, alignment and line count. Some painters leave clips, sources
 * and line settings changed on the cairo_t, so a caller that draws on afterwards has to save and
 * restore around them.
 */
#include "ContentPainting.h"

#include <UIKit/UIActivityIndicatorView.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UIPageControl.h>

#include <algorithm>
#include <cmath>

#include "Images.h"

namespace kg::render {
namespace {

TextAlign textAlign(UITextAlignment alignment) {
  switch (alignment) {
    case UITextAlignmentCenter:
      return TextAlign::Center;
    case UITextAlignmentRight:
      return TextAlign::Right;
    default:
      return TextAlign::Left;
  }
}

LineBreak lineBreak(UILineBreakMode mode) {
  switch (mode) {
    case UILineBreakModeWordWrap:
      return LineBreak::WordWrap;
    case UILineBreakModeCharacterWrap:
      return LineBreak::CharWrap;
    case UILineBreakModeClip:
      return LineBreak::Clip;
    case UILineBreakModeHeadTruncation:
      return LineBreak::TruncateHead;
    case UILineBreakModeMiddleTruncation:
      return LineBreak::TruncateMiddle;
    default:
      return LineBreak::TruncateTail;
  }
}

CGRect boundsRect(const UIView& view) {
  // Takes the size alone, since the cairo_t is expected to be moved to the view's top left
  // already.
  return {{0, 0}, view.frame().size};
}

void drawLabel(cairo_t* cr, const UILabel& label) {
  drawText(cr, label.text(), labelStyle(label), box(boundsRect(label)));
}

// Where an image of `size` goes in `frame` for a content mode.
CGRect placeImage(const CGSize& size, const CGRect& frame, UIViewContentMode mode) {
  const double fw = frame.size.width, fh = frame.size.height;
  // An empty image would divide by zero below, so it simply takes the whole frame.
  if (size.width <= 0 || size.height <= 0) return frame;
  double w = size.width, h = size.height;
  switch (mode) {
    case UIViewContentModeScaleAspectFit:
    case UIViewContentModeScaleAspectFill: {
      const double kx = fw / size.width, ky = fh / size.height;
      // The smaller factor keeps the image inside the frame, the larger one covers it. A 200 x 100
      // image in a 100 x 100 frame has factors 0.5 and 1: fitted it becomes 100 x 50 with 25
      // points free above and below, filled it stays 200 x 100 and sticks out 50 points on either
      // side.
      const double k =
          mode == UIViewContentModeScaleAspectFit ? std::min(kx, ky) : std::max(kx, ky);
      w = size.width * k;
      h = size.height * k;
      break;
    }
    case UIViewContentModeCenter:
      // Keeps the image's own size; a larger image sticks out evenly on opposite sides.
      break;
    case UIViewContentModeTopLeft:
      return {frame.origin, size};
    default:
      // Modes without a case of their own stretch the image to the frame without keeping its
      // proportions.
      return frame;
  }
  return {{frame.origin.x + (fw - w) / 2, frame.origin.y + (fh - h) / 2}, {w, h}};
}

void drawImageView(cairo_t* cr, const UIImageView& view) {
  const auto& image = view.image();
  if (!image) return;
  const CGRect bounds = boundsRect(view);
  // Aspect fill can place the image beyond the bounds, so the excess is clipped here. The clip
  // stays on cr after this function returns.
  if (view.contentMode() == UIViewContentModeScaleAspectFill) {
    cairo_rectangle(cr, 0, 0, bounds.size.width, bounds.size.height);
    cairo_clip(cr);
  }
  // A resizable image takes the full bounds whatever the content mode, because its caps already
  // decide what stretches.
  const CGRect rect =
      image->isResizable() ? bounds : placeImage(image->size(), bounds, view.contentMode());
  drawImage(cr, *image, rect);
}

// The small round buttons: a disclosure chevron, an "i" or a plus sign in a
// circle centred in the button.
void drawRoundGlyphButton(cairo_t* cr, const UIButton& button) {
  const CGRect bounds = boundsRect(button);
  const double cx = CGRectGetMidX(bounds), cy = CGRectGetMidY(bounds);
  // The circle is at most 22 points across, less one point all round that leaves room for the
  // ring. A 40 x 30 button gives 22 / 2 - 1 = 10, a 16 x 16 one gives 7.
  const double r = std::min({bounds.size.width, bounds.size.height, 22.0}) / 2 - 1;
  // A button 2 points or less on its shorter side has no room for a circle.
  if (r <= 0) return;
  const UIButtonType type = button.buttonType();
  const bool light = type == UIButtonTypeInfoLight;
  const RGBA disc = type == UIButtonTypeInfoDark ? RGBA{0.3, 0.3, 0.32, 1}
                    : light                      ? RGBA{1, 1, 1, 1}
                                                 : RGBA{0.14, 0.45, 0.9, 1};
  const RGBA mark = light ? RGBA{0.3, 0.3, 0.32, 1} : RGBA{1, 1, 1, 1};
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setSource(cr, disc);
  // Keeps the circle as the current path, so that the white ring below strokes the same outline.
  cairo_fill_preserve(cr);
  setSource(cr, {1, 1, 1, 1});
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  setSource(cr, mark);
  // Marks are sized from r, so they keep their look in smaller buttons: with r = 10 the line is
  // 2.8 points thick.
  cairo_set_line_width(cr, r * 0.28);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (type == UIButtonTypeDetailDisclosure) {
    cairo_move_to(cr, cx - r * 0.2, cy - r * 0.45);
    cairo_line_to(cr, cx + r * 0.25, cy);
    cairo_line_to(cr, cx - r * 0.2, cy + r * 0.45);
    cairo_stroke(cr);
  } else if (type == UIButtonTypeContactAdd) {
    cairo_move_to(cr, cx - r * 0.5, cy);
    cairo_line_to(cr, cx + r * 0.5, cy);
    cairo_move_to(cr, cx, cy - r * 0.5);
    cairo_line_to(cr, cx, cy + r * 0.5);
    cairo_stroke(cr);
  } else {
    // The radius r * 0.14 is half the line width of r * 0.28, so the dot is as wide as the stem
    // under it. Both info types come through here.
    cairo_arc(cr, cx, cy - r * 0.48, r * 0.14, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy - r * 0.1);
    cairo_line_to(cr, cx, cy + r * 0.5);
    cairo_stroke(cr);
  }
}

void drawButton(cairo_t* cr, const UIButton& button) {
  const CGRect bounds = boundsRect(button);
  const UIButtonType type = button.buttonType();
  // Relies on the round types being consecutive in the enum. Drawing goes on below, so a picture
  // or title the button has lands on top of the glyph.
  if (type >= UIButtonTypeDetailDisclosure && type <= UIButtonTypeContactAdd) {
    drawRoundGlyphButton(cr, button);
  }
  if (type == UIButtonTypeRoundedRect) {
    // The half-point inset puts the middle of the 1-point border at 0.5, so the line covers 0 to 1
    // and stays inside the bounds.
    roundedRectPath(cr, {0.5, 0.5, bounds.size.width - 1, bounds.size.height - 1}, 9);
    setSource(cr, {1, 1, 1, 1});
    cairo_fill_preserve(cr);
    setSource(cr, {0.55, 0.58, 0.63, 1});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // A disabled button without pictures of its own shows its normal ones dimmed.
  const bool dim = !button.isEnabled() && button.imageForState(UIControlStateDisabled) ==
                                              button.imageForState(UIControlStateNormal);
  // Two missing pictures compare equal as well, so a disabled button that has just a title is
  // dimmed too.
  const double alpha = dim ? 0.45 : 1;
  if (auto background = button.currentBackgroundImage()) {
    drawImage(cr, *background, button.backgroundRectForBounds(bounds), alpha);
  }
  const CGRect content = button.contentRectForBounds(bounds);
  if (auto image = button.currentImage()) {
    // The picture, shrunk to fit and never enlarged, centred in the content.
    const UIEdgeInsets insets = button.imageEdgeInsets();
    const CGRect area = UIEdgeInsetsInsetRect(content, insets);
    CGSize size = image->size();
    if (size.width > area.size.width || size.height > area.size.height) {
      // Only the size is used; the position is worked out below. A 40 x 20 picture in a 20 x 20
      // area becomes 20 x 10 and is centred with 5 points above and below.
      size = placeImage(size, area, UIViewContentModeScaleAspectFit).size;
    }
    const CGRect rect{{area.origin.x + (area.size.width - size.width) / 2,
                       area.origin.y + (area.size.height - size.height) / 2},
                      size};
    drawImage(cr, *image, image->isResizable() ? area : rect, alpha);
    // A button with a current picture does not draw its title.
    return;
  }
  const std::string title = button.currentTitle();
  if (title.empty()) return;
  TextStyle style = labelStyle(*button.titleLabel());
  // Without a colour of its own the title must contrast with what lies behind it: dark blue on the
  // white body of a rounded button, white on the others.
  if (auto color = button.currentTitleColor()) {
    style.color = rgba(*color);
  } else {
    style.color = button.buttonType() == UIButtonTypeRoundedRect ? RGBA{0.2, 0.31, 0.52, 1}
                                                                 : RGBA{1, 1, 1, 1};
  }
  // Scales the alpha instead of replacing it, so a half-transparent title goes from 0.5 to 0.225.
  if (dim) style.color.a *= 0.45;
  style.align = TextAlign::Center;
  // Titles stay on one line; the label's line break mode still decides how a long one is
  // shortened.
  style.numberOfLines = 1;
  drawText(cr, title, style, box(UIEdgeInsetsInsetRect(content, button.titleEdgeInsets())));
}

void drawPageControl(cairo_t* cr, const UIPageControl& control) {
  const int pages = control.numberOfPages();
  if (pages <= 0 || (control.hidesForSinglePage() && pages == 1)) return;
  for (int i = 0; i < pages; ++i) {
    const CGRect dot = control.rectForDotAtIndex(i);
    cairo_arc(cr, CGRectGetMidX(dot), CGRectGetMidY(dot), dot.size.width / 2, 0, 2 * M_PI);
    setSource(cr, i == control.currentPage() ? RGBA{1, 1, 1, 1} : RGBA{1, 1, 1, 0.3});
    cairo_fill(cr);
  }
}

void drawActivityIndicator(cairo_t* cr, const UIActivityIndicatorView& view) {
  // A stopped indicator is still drawn when it is not set to hide.
  if (!view.isAnimating() && view.hidesWhenStopped()) return;
  const RGBA color = view.activityIndicatorViewStyle() == UIActivityIndicatorViewStyleGray
                         ? RGBA{0.45, 0.45, 0.45, 1}
                         : RGBA{1, 1, 1, 1};
  drawSpinner(cr, box(boundsRect(view)), color);
}

}  // namespace

TextStyle labelStyle(const UILabel& label) {
  TextStyle style;
  const auto& font = label.font();
  // A label without a font gets 17 points in the regular weight.
  style.pointSize = font ? font->pointSize() : 17;
  style.bold = font && font->isBold();
  style.color = label.textColor() ? rgba(*label.textColor()) : RGBA{0, 0, 0, 1};
  if (label.shadowColor()) {
    style.shadowColor = rgba(*label.shadowColor());
    style.shadowDx = label.shadowOffset().width;
    style.shadowDy = label.shadowOffset().height;
  }
  style.align = textAlign(label.textAlignment());
  // Negative counts become 0, which the layout code takes as no limit.
  style.numberOfLines = std::max(label.numberOfLines(), 0);
  style.lineBreak = lineBreak(label.lineBreakMode());
  return style;
}

// The first matching class wins and a view of another class draws nothing here. Subclasses match
// too, since dynamic_cast accepts derived types.
void drawOwnContent(cairo_t* cr, const UIView& view) {
  // Buttons first: they are controls, not labels or image views.
  if (auto* button = dynamic_cast<const UIButton*>(&view)) return drawButton(cr, *button);
  if (auto* label = dynamic_cast<const UILabel*>(&view)) return drawLabel(cr, *label);
  if (auto* image = dynamic_cast<const UIImageView*>(&view)) return drawImageView(cr, *image);
  if (auto* dots = dynamic_cast<const UIPageControl*>(&view)) return drawPageControl(cr, *dots);
  if (auto* spinner = dynamic_cast<const UIActivityIndicatorView*>(&view)) {
    return drawActivityIndicator(cr, *spinner);
  }
}

}  // namespace kg::render
