// Rendering the full widget at scale 2: the stretched background, the page
// strip and four pages of five picture buttons each.
#include <KGRender/Renderer.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UIPageControl.h>
#include <UIKit/UIScrollView.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include "../tests/RenderTestSupport.h"

namespace {

using kg::render::test::drawnImage;

// The seed shifts the disc's colour so that every button has its own picture. widgetTree passes 0
// to 19, which keeps red between 0.3 and 0.87 and blue between 0.9 and 0.33, within cairo's range
// of 0 to 1.
std::shared_ptr<UIImage> buttonImage(int seed) {
  return drawnImage(60, 56, 2, [seed](cairo_t* cr) {
    cairo_rectangle(cr, 4, 1, 52, 52);
    cairo_set_source_rgb(cr, 0.2, 0.22, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, 30, 27, 14, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.3 + 0.03 * seed, 0.6, 0.9 - 0.03 * seed);
    cairo_fill(cr);
  });
}

std::shared_ptr<UIView> widgetTree() {
  auto root = kg::initWithFrame<UIView>(CGRectMake(1, 0, 318, 100));
  auto panel = drawnImage(12, 71, 2, [](cairo_t* cr) {
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 0.85);
    cairo_paint(cr);
  });
  // The caps take 70 of the panel's 71 points of height and 8 of its 12 of width, so a strip 1
  // point high and 4 wide stretches to fill 318 by 100.
  auto background =
      kg::initWith<UIImageView>(&UIImageView::initWithImage,
                                panel->resizableImageWithCapInsets(UIEdgeInsetsMake(35, 4, 35, 4)));
  background->setFrame(CGRectMake(0, 0, 318, 100));
  root->addSubview(background);
  auto strip = kg::initWithFrame<UIScrollView>(CGRectMake(1, 0, 320, 100));
  strip->setContentSize(CGSizeMake(4 * 320, 100));
  strip->setPagingEnabled(true);
  const double slots[] = {7, 68, 129, 190, 251};
  for (int p = 0; p < 4; ++p) {
    // The first page starts at 1, the others at 320, 640 and 960.
    auto page = kg::initWithFrame<UIView>(CGRectMake(p == 0 ? 1 : 320 * p, 0, 320, 90));
    auto buttons = kg::initWithFrame<UIScrollView>(CGRectMake(0, 0, 320, 90));
    buttons->setContentSize(CGSizeMake(320, 90));
    for (int i = 0; i < 5; ++i) {
      auto button = UIButton::buttonWithType(UIButtonTypeCustom);
      // Slots are 61 apart and buttons 60 wide, leaving a gap of 1; the last ends at 311 of 320.
      button->setFrame(CGRectMake(slots[i], 10, 60, 56));
      button->setImage(buttonImage(p * 5 + i), UIControlStateNormal);
      buttons->addSubview(button);
    }
    page->addSubview(buttons);
    strip->addSubview(page);
  }
  root->addSubview(strip);
  auto dots = kg::initWithFrame<UIPageControl>(CGRectMake(145, 85, 30, 12));
  dots->setNumberOfPages(4);
  root->addSubview(dots);
  return root;
}

// The tree is built once, outside the timed loop, so the figure covers rendering and PNG encoding
// but not the drawing of the button pictures.
void BM_RenderWidgetAtScale2(benchmark::State& state) {
  auto tree = widgetTree();
  for (auto _ : state) {
    auto png = kg::render::renderPNG(*tree, 2);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(BM_RenderWidgetAtScale2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
