// Canonical view trees compared with reference images drawn once by the
// renderer and checked by eye. KG_UPDATE_REFERENCES=1 rewrites them.
#include <KGRender/Renderer.h>
#include <UIKit/UIActionSheet.h>
#include <UIKit/UIAlertView.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIScrollView.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"

namespace kg::render::test {
namespace {

namespace fs = std::filesystem;

// In steps of a 0 to 255 channel; a difference of exactly 12 still passes.
constexpr int kChannelTolerance = 12;
// Antialiased edges may shift by a shade between library versions.
constexpr double kAllowedOffPixels = 0.002;

// The stream does not create directories, so the parents are made first and a fresh output
// directory works.
void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Renders the view, then either rewrites the reference or compares the two pictures pixel by
// pixel. The fatal assertions and the skip return from this helper only, not from the calling
// test, so statements after the call still run.
void expectMatchesReference(const std::string& name, const UIView& view, double scale) {
  const std::vector<std::uint8_t> png = renderPNG(view, scale);
  ASSERT_FALSE(png.empty());
  const fs::path reference = fs::path(KG_RENDER_REFERENCE_DIR) / (name + ".png");
  // Only the variable's presence counts; setting it to 0 rewrites the references too.
  if (std::getenv("KG_UPDATE_REFERENCES")) {
    writeFile(reference, png);
    GTEST_SKIP() << "rewrote " << reference;
  }
  const fs::path actualPath = fs::path(KG_RENDER_OUTPUT_DIR) / (name + ".png");
  // Saved before any comparison, so the picture can be looked at even when the reference is absent
  // or has another size.
  writeFile(actualPath, png);
  const Pixels expected = Pixels::load(reference.string());
  ASSERT_FALSE(expected.empty()) << "no reference image " << reference;
  const Pixels actual = Pixels::decode(png);
  // The loop walks the actual picture's size and reads both pictures at the same place, so the
  // sizes have to agree first.
  ASSERT_EQ(actual.width(), expected.width()) << name;
  ASSERT_EQ(actual.height(), expected.height()) << name;
  long off = 0;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      // The largest channel difference is weighted by the greater alpha, as faint pixels show less
      // of their colour: a difference of 40 counts as 8 at alpha 51 and as 40 at alpha 255.
      const Pixel a = actual.at(x, y), e = expected.at(x, y);
      // Colour of fully transparent pixels does not matter.
      const int colour =
          (a.a == 0 && e.a == 0)
              ? 0
              : std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b)}) *
                    std::max(a.a, e.a) / 255;
      // Alpha is compared unweighted, so a shape that is missing or too faint counts even where
      // the colours agree.
      if (std::max(colour, std::abs(a.a - e.a)) > kChannelTolerance) ++off;
    }
  }
  // The fraction is cut down to whole pixels: a 240 x 120 picture has 28800 pixels and may have 57
  // off.
  const long allowed = static_cast<long>(kAllowedOffPixels * actual.width() * actual.height());
  EXPECT_LE(off, allowed) << name << " differs from " << reference << "; rendered: " << actualPath;
}

std::shared_ptr<UIColor> rgb(double r, double g, double b, double a = 1) {
  return UIColor::colorWithRed(r, g, b, a);
}

// A square tile with a dark face, a light frame and a coloured mark in the
// middle: enough to tell a button apart where it is drawn.
std::shared_ptr<UIImage> tileImage(double r, double g, double b) {
  return drawnImage(60, 56, 2, [=](cairo_t* cr) {
    cairo_rectangle(cr, 4, 2, 52, 52);
    cairo_set_source_rgb(cr, 0.2, 0.21, 0.24);
    // Keeps the square's path for the frame stroked below; a plain fill would use it up.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.82);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The square runs from 4 to 56 across and 2 to 54 down, so (30, 28) is its centre.
    cairo_arc(cr, 30, 28, 12, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
  });
}

// Covers explicit line breaks with spaces around them, centring, and a shadow under text on a
// clear label, where the root's colour has to show through.
TEST(ReferenceImage, LabelWithShadowAndThreeCentredLines) {
  auto root = kg::initWithFrame<UIView>(CGRectMake(0, 0, 320, 100));
  root->setBackgroundColor(rgb(0.18, 0.2, 0.26));
  auto label = kg::initWithFrame<UILabel>(CGRectMake(0, 20, 320, 60));
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextAlignment(UITextAlignmentCenter);
  label->setFont(UIFont::systemFontOfSize(15));
  label->setTextColor(UIColor::whiteColor());
  label->setShadowColor(UIColor::blackColor());
  // Points the shadow down, against the upward -1 that TextStyle starts with, so an offset lost on
  // the way would change the picture.
  label->setShadowOffset(CGSizeMake(0, 1));
  label->setNumberOfLines(3);
  label->setText(
      "No plugins were found! \n Please launch the Kestrelgate Pro app \n and install at least 1 "
      "plugin.");
  root->addSubview(label);
  expectMatchesReference("label_shadow_three_lines", *root, 2);
}

TEST(ReferenceImage, StretchedImageKeepsItsCaps) {
  // 24 x 24 points with 8-point caps: red corners, a blue frame and a green
  // middle; stretched, the corners stay square and the frame stays thin.
  auto image = drawnImage(24, 24, 2, [](cairo_t* cr) {
    // Painted from back to front: blue everywhere, green from 3 to 21 to leave a 3-point frame,
    // then red squares over the corners. At 6 points the squares lie wholly inside the 8-point
    // caps, so stretching must not change them.
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.9);
    cairo_paint(cr);
    cairo_rectangle(cr, 3, 3, 18, 18);
    cairo_set_source_rgb(cr, 0.2, 0.8, 0.3);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
    // All four squares join one path and are filled together after the loop.
    for (double x : {0.0, 18.0}) {
      for (double y : {0.0, 18.0}) cairo_rectangle(cr, x, y, 6, 6);
    }
    cairo_fill(cr);
  });
  auto root = kg::initWithFrame<UIView>(CGRectMake(0, 0, 240, 120));
  root->setBackgroundColor(UIColor::whiteColor());
  auto stretched =
      kg::initWith<UIImageView>(&UIImageView::initWithImage,
                                image->resizableImageWithCapInsets(UIEdgeInsetsMake(8, 8, 8, 8)));
  // The caps take 16 points each way, so the 8 x 8 middle has to grow to 184 x 64.
  stretched->setFrame(CGRectMake(10, 10, 200, 80));
  root->addSubview(stretched);
  // The same image at its natural size stands beside the stretched one, which ends at 210, for
  // comparison by eye.
  auto plain = kg::initWith<UIImageView>(&UIImageView::initWithImage, image);
  plain->setFrame(CGRectMake(214, 10, 24, 24));
  root->addSubview(plain);
  expectMatchesReference("stretched_image", *root, 1);
}

TEST(ReferenceImage, ScrollViewClipsAndDrawsAtItsOffset) {
  auto root = kg::initWithFrame<UIView>(CGRectMake(0, 0, 240, 100));
  root->setBackgroundColor(rgb(0.9, 0.9, 0.9));
  auto scroll = kg::initWithFrame<UIScrollView>(CGRectMake(20, 10, 200, 80));
  scroll->setContentSize(CGSizeMake(600, 80));
  const std::shared_ptr<UIColor> colours[] = {rgb(0.85, 0.3, 0.3), rgb(0.3, 0.7, 0.35),
                                              rgb(0.3, 0.45, 0.85)};
  for (int i = 0; i < 3; ++i) {
    // Each page is as wide as the scroll view, so three of them fill the content width of 600.
    auto page = kg::initWithFrame<UILabel>(CGRectMake(200 * i, 0, 200, 80));
    page->setBackgroundColor(colours[i]);
    page->setTextColor(UIColor::whiteColor());
    page->setTextAlignment(UITextAlignmentCenter);
    page->setFont(UIFont::boldSystemFontOfSize(24));
    page->setText("Page " + std::to_string(i + 1));
    scroll->addSubview(page);
  }
  // One and a half pages along, the view shows content from 300 to 500: the right half of page 2
  // and the left half of page 3. Page 1 must not appear, and neither may anything beyond the
  // scroll view's frame.
  scroll->setContentOffset(CGPointMake(300, 0));
  root->addSubview(scroll);
  expectMatchesReference("scroll_view_offset", *root, 1);
}

// The clip follows the rounded corners and holds for subviews too, while the border is drawn after
// them and so lies on top of both.
TEST(ReferenceImage, RoundedClippedViewWithBorder) {
  auto root = kg::initWithFrame<UIView>(CGRectMake(0, 0, 160, 120));
  root->setBackgroundColor(UIColor::whiteColor());
  auto card = kg::initWithFrame<UIView>(CGRectMake(20, 20, 120, 80));
  card->setBackgroundColor(rgb(0.2, 0.5, 0.8));
  card->layer()->setCornerRadius(16);
  card->layer()->setBorderWidth(3);
  card->layer()->setBorderColor(rgb(0.1, 0.15, 0.3));
  card->setClipsToBounds(true);
  // Sticks out past the card's corner: only the part inside shows.
  auto overhang = kg::initWithFrame<UIView>(CGRectMake(70, -20, 80, 60));
  // Spans 70 to 150 across and -20 to 40 down in a 120 x 80 card, so at most 50 x 40 points of it
  // remain.
  overhang->setBackgroundColor(rgb(1, 0.8, 0.1));
  card->addSubview(overhang);
  // Crosses the left and bottom edges at half alpha, which takes the painter through its group
  // path while the card's clip is in force.
  auto faint = kg::initWithFrame<UIView>(CGRectMake(-10, 50, 60, 40));
  faint->setBackgroundColor(UIColor::whiteColor());
  faint->setAlpha(0.5);
  card->addSubview(faint);
  root->addSubview(card);
  expectMatchesReference("rounded_clipped_view", *root, 2);
}

// The shared backdrop for the panel tests: a page of five different tiles, so that it shows
// whether the page stays recognisable beneath a panel.
std::shared_ptr<UIWindow> pageWindow() {
  auto window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
  window->setBackgroundColor(rgb(0.12, 0.13, 0.16));
  auto page = kg::initWithFrame<UIView>(CGRectMake(0, 20, 320, 90));
  page->setBackgroundColor(rgb(0.25, 0.27, 0.32));
  // Slots are 61 points apart for buttons 60 wide, leaving a gap of one point; the last ends at
  // 311, inside the 320-point page.
  const double slots[] = {7, 68, 129, 190, 251};
  for (int i = 0; i < 5; ++i) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(slots[i], 10, 60, 56));
    // Red climbs from 0.3 to 0.9 while green falls from 0.8 to 0.4, so two swapped tiles would be
    // noticed.
    button->setImage(tileImage(0.3 + 0.15 * i, 0.8 - 0.1 * i, 0.4), UIControlStateNormal);
    page->addSubview(button);
  }
  window->addSubview(page);
  window->makeKeyAndVisible();
  return window;
}

TEST(ReferenceImage, ActionSheetOverAPage) {
  auto window = pageWindow();
  // Has a cancel and a destructive button but no others, so the dark and red faces are covered
  // here and the light one is not.
  auto sheet = UIActionSheet::initWithTitle("Lock", {}, "Dismiss", "Lock iPhone");
  sheet->setActionSheetStyle(UIActionSheetStyleBlackTranslucent);
  // Shown from the page, yet the whole window is rendered, so the sheet has to turn up in the
  // window's picture.
  sheet->showInView(window->subviews().front());
  expectMatchesReference("action_sheet_over_page", *window, 1);
}

TEST(ReferenceImage, AlertOverAPage) {
  auto window = pageWindow();
  auto alert = UIAlertView::initWithTitle("Uninstall Theme?",
                                          "Are you sure you want to uninstall the \"Frost\" theme?",
                                          {}, "Cancel", {"Uninstall"});
  alert->show();
  expectMatchesReference("alert_over_page", *window, 1);
  // Runs even after a failed comparison, because the helper's assertions return only from the
  // helper; the alert is therefore not left showing for later tests.
  alert->dismissWithClickedButtonIndex(0, false);
}

}  // namespace
}  // namespace kg::render::test
