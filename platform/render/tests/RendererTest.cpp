// What the renderer draws for each kind of view, checked on pixels.
#include <KGRender/Fonts.h>
#include <KGRender/Renderer.h>
#include <KGUIKit/DrawingContext.h>
#include <UIKit/UIActivityIndicatorView.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UILabel.h>
#include <UIKit/UINavigationBar.h>
#include <UIKit/UIPageControl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"

namespace kg::render::test {
namespace {

// A null colour gives a view without a background, which some tests use for a bare container or
// where only the size matters.
std::shared_ptr<UIView> solid(const CGRect& frame, std::shared_ptr<UIColor> colour) {
  auto view = kg::initWithFrame<UIView>(frame);
  view->setBackgroundColor(std::move(colour));
  return view;
}

// Goes through the PNG encoder and back, so tests see what a written file would hold. One pixel is
// one point at the default scale, which lets most tests use view coordinates as pixel coordinates.
Pixels render(const UIView& view, double scale = 1) {
  return Pixels::decode(renderPNG(view, scale));
}

// Channels are compared separately, as straight colour. The default tolerance of 3 absorbs
// rounding in blending and in undoing premultiplication; tests on gradients or edges pass a wider
// one.
void expectPixel(const Pixels& pixels, int x, int y, Pixel want, int tolerance = 3) {
  const Pixel got = pixels.at(x, y);
  EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.a, want.a, tolerance) << "at " << x << "," << y;
}

// The box of pixels that are not the given background, as x0, y0, x1, y1.
struct Ink {
  // Starts inside out, so that the first pixel found sets both corners through min and max. An x1
  // still at -1 means nothing was found, and the other bounds mean nothing then.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool any() const { return x1 >= 0; }
};
Ink inkOf(const Pixels& pixels, Pixel background) {
  Ink ink;
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      const Pixel p = pixels.at(x, y);
      // The differences of the four channels are added up, so faint antialiasing does not count.
      // On black, a grey of 10 sums to 30 and is ignored, while a grey of 14 sums to 42 and is
      // ink.
      if (std::abs(p.r - background.r) + std::abs(p.g - background.g) +
              std::abs(p.b - background.b) + std::abs(p.a - background.a) >
          40) {
        ink.x0 = std::min(ink.x0, x);
        ink.y0 = std::min(ink.y0, y);
        ink.x1 = std::max(ink.x1, x);
        ink.y1 = std::max(ink.y1, y);
      }
    }
  }
  return ink;
}

const Pixel kWhite{255, 255, 255, 255};
const Pixel kBlack{0, 0, 0, 255};

// The view sits at 30,40, yet pixel 0,0 must already be its own white: the position in a parent
// adds no margin.
TEST(Renderer, SizeFollowsTheViewAndTheScaleNotItsPosition) {
  auto view = solid(CGRectMake(30, 40, 100, 50), UIColor::whiteColor());
  const Pixels one = render(*view, 1), two = render(*view, 2);
  EXPECT_EQ(one.width(), 100);
  EXPECT_EQ(one.height(), 50);
  EXPECT_EQ(two.width(), 200);
  EXPECT_EQ(two.height(), 100);
  expectPixel(one, 0, 0, kWhite);
  // Sizes that make no picture give empty bytes: a scale of 0, a width of 0, 20000 points at scale
  // 2 (40000 pixels, more than a cairo image surface can hold) and a width that is not a number.
  EXPECT_TRUE(renderPNG(*view, 0).empty());
  EXPECT_TRUE(renderPNG(*solid(CGRectMake(0, 0, 0, 10), nullptr), 1).empty());
  EXPECT_TRUE(renderPNG(*solid(CGRectMake(0, 0, 20000, 10), nullptr), 2).empty());
  EXPECT_TRUE(renderPNG(*solid(CGRectMake(0, 0, std::nan(""), 10), nullptr), 1).empty());
}

TEST(Renderer, HiddenAndTransparentViewsAreSkippedAndAlphaBlends) {
  auto root = solid(CGRectMake(0, 0, 30, 10), UIColor::whiteColor());
  auto hidden = solid(CGRectMake(0, 0, 10, 10), UIColor::blackColor());
  hidden->setHidden(true);
  auto clear = solid(CGRectMake(10, 0, 10, 10), UIColor::blackColor());
  clear->setAlpha(0);
  // Black at half alpha over white leaves 127.5 in each colour channel, hence the 128 expected
  // below.
  auto half = solid(CGRectMake(20, 0, 10, 10), UIColor::blackColor());
  half->setAlpha(0.5);
  for (auto& v : {hidden, clear, half}) root->addSubview(v);
  const Pixels pixels = render(*root);
  expectPixel(pixels, 5, 5, kWhite);
  expectPixel(pixels, 15, 5, kWhite);
  expectPixel(pixels, 25, 5, {128, 128, 128, 255});
}

// The parent has no background of its own, so the black child is what would show if hiding stopped
// at the parent.
TEST(Renderer, SubviewsOfAHiddenViewAreSkipped) {
  auto root = solid(CGRectMake(0, 0, 10, 10), UIColor::whiteColor());
  auto parent = solid(CGRectMake(0, 0, 10, 10), nullptr);
  parent->addSubview(solid(CGRectMake(0, 0, 10, 10), UIColor::blackColor()));
  parent->setHidden(true);
  root->addSubview(parent);
  expectPixel(render(*root), 5, 5, kWhite);
}

class Drawing : public UIView {
 public:
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override {
    context.setFillColor(*UIColor::redColor());
    context.fillPath(UIBezierPath::bezierPathWithRoundedRect(CGRectMake(0, 0, 20, 20), 4));
    context.setStrokeColor(*UIColor::blueColor());
    context.setLineWidth(2);
    context.strokeLine(CGPointMake(0, 30), CGPointMake(rect.size.width, 30));
  }
};

TEST(Renderer, DrawRectDrawsThroughTheContextAfterTheBackground) {
  auto view = kg::initWithFrame<Drawing>(CGRectMake(0, 0, 40, 40));
  view->setBackgroundColor(UIColor::whiteColor());
  const Pixels pixels = render(*view);
  expectPixel(pixels, 10, 10, {255, 0, 0, 255});
  // The tolerance is wide but still tells the two apart: a square corner would be red, with green
  // and blue 255 away from white.
  expectPixel(pixels, 0, 0, kWhite, 120);  // the rounded corner is left out
  expectPixel(pixels, 35, 30, {0, 0, 255, 255});
  expectPixel(pixels, 35, 10, kWhite);
}

// Clips, a gradient, an arc, and a translation it leaves unrestored.
class GradientDrawing : public UIView {
 public:
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override {
    context.saveGState();
    // Cuts the fill off at x 20, although the gradient runs on to 40, so red to half-way purple is
    // what remains visible.
    context.clipToPath(UIBezierPath::bezierPathWithRect(CGRectMake(0, 0, 20, 40)));
    context.fillPathWithLinearGradient(UIBezierPath::bezierPathWithRect(rect), {0, 0}, {40, 0},
                                       {1, 0, 0, 1}, {0, 0, 1, 1});
    // Lifts the clip; the circle below lies at x 25 to 35 and would otherwise vanish.
    context.restoreGState();
    UIBezierPath circle;
    circle.addArcWithCenter({30, 30}, 5, 0, 2 * M_PI, true);
    context.setFillColor(kg::ui::RGBA{0, 1, 0, 1});
    context.fillPath(circle);
    // Saved without a matching restore on purpose. If the translation outlived this view, the
    // black square added after it would land outside the 100 pixel wide picture.
    context.saveGState();
    context.translateCTM(100, 100);
  }
};

TEST(Renderer, DrawRectClipsFillsGradientsAndArcsAndCannotUnsettleTheTree) {
  auto root = solid(CGRectMake(0, 0, 100, 40), UIColor::whiteColor());
  // The view starts at x 10, so its own coordinates are 10 less than the pixel columns checked
  // below.
  root->addSubview(kg::initWithFrame<GradientDrawing>(CGRectMake(10, 0, 40, 40)));
  root->addSubview(solid(CGRectMake(70, 0, 20, 20), UIColor::blackColor()));
  const Pixels pixels = render(*root);
  // The centre of pixel 10 is 0.5 of 40 points into the gradient, about 1% of the way to blue;
  // pixel 29 is at 19.5 of 40, about 49%. The tolerance of 8 leaves room for how the gradient is
  // sampled.
  expectPixel(pixels, 10, 5, {249, 0, 6, 255}, 8);    // red end of the gradient
  expectPixel(pixels, 29, 5, {134, 0, 121, 255}, 8);  // half way across
  expectPixel(pixels, 35, 5, kWhite);                 // clipped away
  // The circle's centre at 30,30 in the view is 40,30 here, and its radius of 5 ends at y 25, so
  // row 22 is clear of it.
  expectPixel(pixels, 40, 30, {0, 255, 0, 255});
  expectPixel(pixels, 40, 22, kWhite);  // outside the circle
  expectPixel(pixels, 75, 10, kBlack);  // the next view is where it belongs
}

TEST(Renderer, PatternColourTilesItsImage) {
  // 10 x 10 with a red top-left quarter.
  auto tile = drawnImage(10, 10, 1, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_rectangle(cr, 0, 0, 5, 5);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_fill(cr);
  });
  auto view = solid(CGRectMake(0, 0, 40, 40), UIColor::colorWithPatternImage(tile));
  const Pixels pixels = render(*view);
  // Row 22 is row 2 of the third tile, in its red upper half. Columns 2, 12 and 32 are all column
  // 2 of a tile, and 7, 17 and 37 are column 7, in the white part.
  for (int x : {2, 12, 32}) expectPixel(pixels, x, 22, {255, 0, 0, 255});
  for (int x : {7, 17, 37}) expectPixel(pixels, x, 22, kWhite);
}

TEST(Renderer, StretchedImageLeavesNoSeamsBetweenItsPieces) {
  auto red = drawnImage(10, 10, 1, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
  });
  auto root = solid(CGRectMake(0, 0, 60, 20), UIColor::whiteColor());
  // Caps of 3.3 and a frame starting at a quarter pixel put the edges between pieces inside
  // pixels. Two pieces that each covered such a pixel partly would let the white background shine
  // through as a pale line.
  auto view = kg::initWith<UIImageView>(
      &UIImageView::initWithImage,
      red->resizableImageWithCapInsets(UIEdgeInsetsMake(3.3, 3.3, 3.3, 3.3)));
  view->setFrame(CGRectMake(0.25, 0.25, 50.5, 19.5));
  root->addSubview(view);
  const Pixels pixels = render(*root);
  // The view spans 0.25 to 50.75 across and 0.25 to 19.75 down. Columns 1 to 49 and rows 1 to 18
  // are wholly covered, so they must be pure red.
  for (int x = 1; x < 50; ++x) expectPixel(pixels, x, 10, {255, 0, 0, 255});
  for (int y = 1; y < 19; ++y) expectPixel(pixels, 25, y, {255, 0, 0, 255});
}

TEST(Renderer, StretchedMiddleShowsOnlyItsOwnPixels) {
  // Red caps around a green middle one pixel wide and high, as in an image
  // made to be stretched: the middle stays green right up to the caps.
  auto image = drawnImage(9, 9, 1, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    // The green cross reaches the edges, so the top and left strips have a green middle too. Those
    // strips are what the loops below read.
    cairo_rectangle(cr, 4, 0, 1, 9);
    cairo_rectangle(cr, 0, 4, 9, 1);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_fill(cr);
  });
  auto root = solid(CGRectMake(0, 0, 100, 100), UIColor::whiteColor());
  auto view =
      kg::initWith<UIImageView>(&UIImageView::initWithImage,
                                image->resizableImageWithCapInsets(UIEdgeInsetsMake(4, 4, 4, 4)));
  view->setFrame(CGRectMake(0, 0, 100, 100));
  root->addSubview(view);
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    const Pixels pixels = render(*root, scale);
    // The caps keep 4 points on each side of 100, so the middle runs from 4 to 96 points: pixels 4
    // to 95 at scale 1 and 8 to 191 at scale 2. The first and last of these fail if smoothing
    // mixes in the red next to them.
    const int far = static_cast<int>(96 * scale);
    for (int i = static_cast<int>(4 * scale); i < far; ++i) {
      expectPixel(pixels, i, 1, {0, 255, 0, 255});
      expectPixel(pixels, 1, i, {0, 255, 0, 255});
    }
    expectPixel(pixels, 1, 1, {255, 0, 0, 255});
  }
}

// The pattern has to be set before rendering, because drawRect dereferences it.
class PatternDrawing : public UIView {
 public:
  std::shared_ptr<UIColor> pattern;
  void drawRect(kg::ui::DrawingContext& context, const CGRect&) override {
    context.setFillColor(*pattern);
    context.fillRect(CGRectMake(20, 0, 20, 10));
  }
};

TEST(Renderer, DrawRectFillsWithAPatternFromWhatItFills) {
  auto view = kg::initWithFrame<PatternDrawing>(CGRectMake(0, 0, 40, 10));
  view->pattern = UIColor::colorWithPatternImage(drawnImage(10, 10, 1, [](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 5, 10);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_fill(cr);
  }));
  const Pixels pixels = render(*view);
  // Tiles are 10 wide and blue in their left half, so from x 20 on 22 and 32 are blue and 27 is
  // clear. Column 12 lies before the filled rect. The view has no background, so the unpainted
  // pixels are fully transparent.
  expectPixel(pixels, 22, 5, {0, 0, 255, 255});
  expectPixel(pixels, 27, 5, {0, 0, 0, 0});
  expectPixel(pixels, 32, 5, {0, 0, 255, 255});
  expectPixel(pixels, 12, 5, {0, 0, 0, 0});
}

TEST(Renderer, ButtonShowsItsTitleOnlyWithoutAnImage) {
  auto root = solid(CGRectMake(0, 0, 60, 56), UIColor::blackColor());
  auto button = UIButton::buttonWithType(UIButtonTypeCustom);
  button->setFrame(CGRectMake(0, 0, 60, 56));
  button->setTitle("Torch", UIControlStateNormal);
  root->addSubview(button);
  const Ink title = inkOf(render(*root), kBlack);
  ASSERT_TRUE(title.any());
  // The title has to keep some margin from both sides of the 60 point button, not just fit into
  // it.
  EXPECT_GT(title.x0, 2);
  EXPECT_LT(title.x1, 57);

  // Drawn at scale 2, so the bitmap is 80 pixels wide but still measures 40 points. A button that
  // went by pixels would overfill its frame.
  auto green = drawnImage(40, 40, 2, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_paint(cr);
  });
  button->setImage(green, UIControlStateNormal);
  const Pixels pixels = render(*root);
  // Centred at its own size; the title is not drawn over it.
  expectPixel(pixels, 30, 28, {0, 255, 0, 255});
  expectPixel(pixels, 5, 28, kBlack);
  const Ink picture = inkOf(pixels, kBlack);
  // The 40 point picture in a 60 point button leaves 10 on each side, so its columns are 10 to 49.
  // Title letters reaching past it would widen this box.
  EXPECT_EQ(picture.x0, 10);
  EXPECT_EQ(picture.x1, 49);
}

TEST(Renderer, SystemButtonTypesDrawThemselvesInsideTheirFrame) {
  for (UIButtonType type : {UIButtonTypeRoundedRect, UIButtonTypeDetailDisclosure,
                            UIButtonTypeInfoLight, UIButtonTypeInfoDark, UIButtonTypeContactAdd}) {
    auto root = solid(CGRectMake(0, 0, 60, 40), UIColor::blackColor());
    auto button = UIButton::buttonWithType(type);
    // A frame 22 points wide at x 10 covers columns 10 to 31, the limits checked below. The black
    // root around it makes anything drawn outside show up.
    button->setFrame(CGRectMake(10, 10, 22, 22));
    root->addSubview(button);
    const Ink ink = inkOf(render(*root), kBlack);
    ASSERT_TRUE(ink.any()) << "type " << type;
    EXPECT_GE(ink.x0, 10) << "type " << type;
    EXPECT_LE(ink.x1, 31) << "type " << type;
  }
}

TEST(Renderer, DisabledButtonDimsItsPicture) {
  auto root = solid(CGRectMake(0, 0, 20, 20), UIColor::blackColor());
  auto button = UIButton::buttonWithType(UIButtonTypeCustom);
  button->setFrame(CGRectMake(0, 0, 20, 20));
  button->setImage(drawnImage(20, 20, 1,
                              [](cairo_t* cr) {
                                cairo_set_source_rgb(cr, 1, 1, 1);
                                cairo_paint(cr);
                              }),
                   UIControlStateNormal);
  root->addSubview(button);
  const int enabled = render(*root).at(10, 10).r;
  button->setEnabled(false);
  // Both states are rendered from the same button, so the check is relative: the white centre must
  // lose more than 60 of its brightness.
  EXPECT_LT(render(*root).at(10, 10).r, enabled - 60);
}

TEST(Renderer, LabelHonoursAlignmentAndLineCount) {
  auto root = solid(CGRectMake(0, 0, 200, 80), UIColor::whiteColor());
  auto label = kg::initWithFrame<UILabel>(CGRectMake(0, 0, 200, 80));
  label->setText("Hi");
  root->addSubview(label);
  // With no alignment set the text starts at the left, so "Hi" ends before column 40; aligned
  // right it starts after 160.
  const Ink left = inkOf(render(*root), kWhite);
  label->setTextAlignment(UITextAlignmentRight);
  const Ink right = inkOf(render(*root), kWhite);
  ASSERT_TRUE(left.any() && right.any());
  EXPECT_LT(left.x1, 40);
  EXPECT_GT(right.x0, 160);
  // Vertically centred.
  EXPECT_NEAR((left.y0 + left.y1) / 2.0, 40, 4);

  label->setText("one\ntwo\nthree");
  label->setNumberOfLines(1);
  const Ink one = inkOf(render(*root), kWhite);
  // Zero means no limit on the lines. Three lines must be over 2.5 times as tall as the single
  // one; exact multiples cannot be expected, since ink height depends on the letters.
  label->setNumberOfLines(0);
  const Ink three = inkOf(render(*root), kWhite);
  EXPECT_GT(three.y1 - three.y0, 2.5 * (one.y1 - one.y0));

  // Several lines wrap at the width whatever the line break mode.
  label->setText("many words that cannot fit on one line of this label");
  label->setLineBreakMode(UILineBreakModeClip);
  const Ink clipped = inkOf(render(*root), kWhite);
  // At least 1.8 times the height of one line means that the text did wrap. The single line
  // measured above serves as the yardstick.
  EXPECT_GT(clipped.y1 - clipped.y0, 1.8 * (one.y1 - one.y0));
  EXPECT_LE(clipped.x1, 199);
}

TEST(Renderer, LongSingleLineStaysInsideTheLabel) {
  auto root = solid(CGRectMake(0, 0, 200, 30), UIColor::whiteColor());
  // The label leaves 50 points of white root on either side, so text running over its edges would
  // be found as ink. The limit of 150 allows one column of smoothing past the last one, 149.
  auto label = kg::initWithFrame<UILabel>(CGRectMake(50, 0, 100, 30));
  label->setText("A text far too long to fit into a hundred points");
  root->addSubview(label);
  const Ink ink = inkOf(render(*root), kWhite);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.x0, 50);
  EXPECT_LE(ink.x1, 150);
}

TEST(Renderer, TextsCutShortAreThoseThatDoNotFit) {
  auto root = solid(CGRectMake(0, 0, 200, 60), UIColor::whiteColor());
  const struct {
    const char* text;
    UILineBreakMode mode;
    int lines;
    // One text that fits, then one too long for each of three line break modes. Clipping and word
    // wrap count as cut short just as truncation does.
    double width;
  } labels[] = {{"Fits", UILineBreakModeTailTruncation, 1, 100},
                {"Remember Last Plugin", UILineBreakModeTailTruncation, 1, 100},
                {"Clipped past its box", UILineBreakModeClip, 1, 60},
                {"Two lines would be needed here", UILineBreakModeWordWrap, 1, 100}};
  for (const auto& l : labels) {
    auto label = kg::initWithFrame<UILabel>(CGRectMake(0, 0, l.width, 20));
    label->setText(l.text);
    label->setLineBreakMode(l.mode);
    label->setNumberOfLines(l.lines);
    root->addSubview(label);
  }
  // The result follows the order in which the labels were added. That they lie on top of each
  // other does not matter, as no pixels are read.
  EXPECT_EQ(textsCutShort(*root),
            (std::vector<std::string>{"Remember Last Plugin", "Clipped past its box",
                                      "Two lines would be needed here"}));
}

// The title's white letters between the bar's buttons: where they start and
// end, and the room the buttons leave.
struct TitleInk {
  int x0 = 1 << 30, x1 = -1;
  double roomLeft = 0, roomRight = 0;
};
// Builds a bar with two items, the lower one supplying the back button's title, and scans the
// columns between the buttons. The room comes from the frames of the bar's first two subviews,
// taken to be the back button and the right button in that order.
TitleInk titleInk(const std::string& back, const std::string& title, const std::string& right) {
  auto bar = kg::initWithFrame<UINavigationBar>(CGRectMake(0, 0, 320, 44));
  auto below = UINavigationItem::initWithTitle("Below");
  below->setBackBarButtonItem(UIBarButtonItem::initWithTitle(back, UIBarButtonItemStylePlain));
  auto top = UINavigationItem::initWithTitle(title);
  top->setRightBarButtonItem(UIBarButtonItem::initWithTitle(right, UIBarButtonItemStyleDone));
  bar->setItems({below, top});
  TitleInk ink;
  ink.roomLeft = CGRectGetMaxX(bar->subviews().at(0)->frame());
  ink.roomRight = bar->subviews().at(1)->frame().origin.x;
  const Pixels pixels = render(*bar);
  // Starts past the back button and stops before the right one, so the white letters of the
  // buttons themselves are not counted.
  for (int x = static_cast<int>(ink.roomLeft) + 1; x < static_cast<int>(ink.roomRight); ++x) {
    for (int y = 0; y < 44; ++y) {
      const Pixel p = pixels.at(x, y);
      // Near-white pixels count as letters; the bar's own shading and the softer edges of the
      // glyphs do not.
      if (p.r > 235 && p.g > 235 && p.b > 235) {
        ink.x0 = std::min(ink.x0, x);
        ink.x1 = std::max(ink.x1, x);
      }
    }
  }
  return ink;
}

TEST(Renderer, NavigationBarTitleIsWholeWhereTheButtonsLeaveRoom) {
  const TitleInk centred = titleInk("Back", "Plugin Manager", "Test");
  // The bar is 320 wide, so a centred title has its middle at 160, whatever the widths of the two
  // buttons.
  EXPECT_NEAR((centred.x0 + centred.x1) / 2.0, 160, 3);

  // Too wide to sit centred past the long back button, but not for the room
  // beside it: every word of it shows.
  const TitleInk beside = titleInk("Plugins", "Camera Bundle", "Done");
  // The width shows that the title was not shortened; the two checks after it, that it did not get
  // there by running under a button.
  EXPECT_GT(beside.x1 - beside.x0, 140);
  EXPECT_GT(beside.x0, beside.roomLeft);
  EXPECT_LT(beside.x1, beside.roomRight);

  const TitleInk cut = titleInk("Plugins", "A title far too long for any navigation bar", "Done");
  // A title that has to be cut should still use the room there is, so it must stay over 120 wide
  // as well as between the buttons.
  EXPECT_GT(cut.x1 - cut.x0, 120);
  EXPECT_GT(cut.x0, cut.roomLeft);
  EXPECT_LT(cut.x1, cut.roomRight);
}

TEST(Renderer, SystemFontIsNimbusSansFallingBackPerCharacter) {
  using Faces = std::vector<std::string>;
  EXPECT_EQ(facesForText("Remember Last Plugin", false), Faces{"Nimbus Sans"});
  EXPECT_EQ(facesForText("Remember Last Plugin", true), Faces{"Nimbus Sans Bold"});
  // A check mark and two Japanese characters follow plain Latin text. The names of the fallback
  // faces are left open, since they depend on the fonts installed; the system font must still come
  // first.
  const Faces mixed = facesForText("Done \u2713 \u65e5\u672c", false);
  ASSERT_GE(mixed.size(), 2u);
  EXPECT_EQ(mixed.front(), "Nimbus Sans");
}

// Measures in drawRect, where a view measures its text.
class Measuring : public UIView {
 public:
  std::string text;
  bool bold = false;
  // Written by drawRect, so it holds a measurement only after the view has been rendered.
  double width = 0;
  void drawRect(kg::ui::DrawingContext& context, const CGRect&) override {
    kg::ui::TextStyle style;
    style.pointSize = 10;
    style.bold = bold;
    width = context.textWidth(text, style);
  }
};

TEST(Renderer, TextTakesHelveticasWidths) {
  // Sums of Helvetica's advance widths in thousandths of the point size.
  const struct {
    const char* text;
    bool bold;
    double thousandths;
  } cases[] = {{"Helvetica", false, 4112}, {"Helvetica", true, 4391}, {"Camera App", false, 5613}};
  for (const auto& c : cases) {
    auto view = kg::initWithFrame<Measuring>(CGRectMake(0, 0, 10, 10));
    view->text = c.text;
    view->bold = c.bold;
    // The picture is thrown away; rendering is what makes drawRect run with a real context.
    render(*view);
    // At 10 points, thousandths turn into points by dividing by 100: "Helvetica" at 4112 is 41.12
    // points wide.
    EXPECT_NEAR(view->width, c.thousandths / 100, 0.05) << c.text << (c.bold ? " bold" : "");
  }
}

TEST(Renderer, PageControlBrightensTheCurrentDot) {
  auto root = solid(CGRectMake(0, 0, 100, 20), UIColor::blackColor());
  auto dots = kg::initWithFrame<UIPageControl>(CGRectMake(0, 0, 100, 20));
  dots->setNumberOfPages(3);
  dots->setCurrentPage(1);
  root->addSubview(dots);
  const Pixels pixels = render(*root);
  // Reads the red channel at the middle of a dot. The control sits at the root's origin, so its
  // own coordinates serve as pixel positions.
  auto centre = [&](int i) {
    const CGRect r = dots->rectForDotAtIndex(i);
    return pixels.at(static_cast<int>(CGRectGetMidX(r)), static_cast<int>(CGRectGetMidY(r))).r;
  };
  EXPECT_GT(centre(1), 240);
  // The other dots must be visible on black yet clearly dimmer than the current one, and equal to
  // each other.
  EXPECT_GT(centre(0), 30);
  EXPECT_LT(centre(0), 150);
  EXPECT_EQ(centre(0), centre(2));
}

TEST(Renderer, SpinnerShowsOnlyWhileAnimating) {
  auto root = solid(CGRectMake(0, 0, 40, 40), UIColor::blackColor());
  // No frame is set, so the spinner keeps the size its style gives it, at the root's origin. The
  // last check holds its ink to the first 38 columns of 40.
  auto spinner = kg::initWith<UIActivityIndicatorView>(
      &UIActivityIndicatorView::initWithActivityIndicatorStyle,
      UIActivityIndicatorViewStyleWhiteLarge);
  root->addSubview(spinner);
  EXPECT_FALSE(inkOf(render(*root), kBlack).any());
  spinner->startAnimating();
  const Ink ink = inkOf(render(*root), kBlack);
  ASSERT_TRUE(ink.any());
  EXPECT_LE(ink.x1, 37);
}

TEST(Renderer, WritePngReportsWhatWentWrong) {
  auto view = solid(CGRectMake(0, 0, 8, 8), UIColor::whiteColor());
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("kgrender-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "view.png").string();
  EXPECT_EQ(writePNG(*view, good, 2), kg::Outcome::done());
  EXPECT_EQ(Pixels::load(good).width(), 16);
  // The directory "missing" is never created, so the file cannot be opened, and the reason has to
  // mention the path.
  auto missing = writePNG(*view, (dir / "missing" / "view.png").string(), 1);
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.reason().find("missing"), std::string::npos) << missing;
  // The path is a good one here, so the negative scale alone must cause the failure.
  auto unscaled = writePNG(*view, good, -1);
  EXPECT_FALSE(unscaled);
  EXPECT_FALSE(unscaled.reason().empty());
  std::filesystem::remove_all(dir);
}

// The file name chooses the format; a name of another kind writes nothing.
TEST(Renderer, WritePictureWritesTheFormatItsNameAsksFor) {
  auto view = solid(CGRectMake(0, 0, 8, 6), UIColor::redColor());
  // The process id keeps test programs running at the same time out of each other's directory.
  const auto dir =
      std::filesystem::temp_directory_path() / ("kgrender-jpeg-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto head = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Starts as four zero bytes, so a missing or empty file gives a head that matches neither
    // format.
    std::string bytes(4, '\0');
    in.read(bytes.data(), 4);
    return bytes;
  };
  // The upper-case ending checks that the case of the name does not matter. The formats are told
  // apart by their opening bytes, FF D8 FF for JPEG and 89 followed by "PNG" for PNG, not by the
  // file name.
  ASSERT_EQ(writePicture(*view, (dir / "a.JPG").string(), 2), kg::Outcome::done());
  EXPECT_EQ(head(dir / "a.JPG").substr(0, 3), "\xFF\xD8\xFF");
  ASSERT_EQ(writePicture(*view, (dir / "a.png").string(), 1), kg::Outcome::done());
  EXPECT_EQ(head(dir / "a.png"), "\x89PNG");
  EXPECT_FALSE(writePicture(*view, (dir / "a.gif").string(), 1));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.gif"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kg::render::test
