/*
 * Checks the widget's placement, page tracking and layout functions directly with plain numbers,
 * without starting a device. The case tables sit on both sides of each limit, so a shifted limit
 * fails with the input named.
 */
#include <gtest/gtest.h>

#include "PageRules.h"
#include "WidgetLayout.h"

using namespace kg::widget;

// Numbers 1, 20 and 99 are placed at 320 times the number; 0, 21, 98, 100 and -1 fall back to x 1.
TEST(PageFrameRule, PlacesEachPageNumber) {
  const struct {
    int pageNumber;
    double x;
  } cases[] = {{0, 1}, {1, 320}, {20, 6400}, {21, 1}, {98, 1}, {99, 31680}, {100, 1}, {-1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(pageFrame(c.pageNumber), (Rect{c.x, 0, 320, 100})) << "page " << c.pageNumber;
  }
  EXPECT_EQ(pageFrame(2, 90), (Rect{640, 0, 320, 90}));
}

// A third of 320 is about 106.67, so 106.6 keeps page 0 and 106.7 gives page 1. The next switch
// lies 320 further on, at about 426.67.
TEST(PageTrackingRule, ThreePagesSwitchAtAThirdOfTheWay) {
  const struct {
    double offset;
    int page;
  } cases[] = {{0, 0}, {100, 0}, {106.6, 0}, {106.7, 1}, {110, 1}, {426.6, 1}, {430, 2}, {640, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(trackedPage(c.offset, 320, 3), c.page) << "offset " << c.offset;
  }
}

TEST(PageTrackingRule, OnePageFollowsWholePages) {
  for (double offset : {0.0, 1.0, 160.0, 319.0}) EXPECT_EQ(trackedPage(offset, 320, 1), 0);
  EXPECT_EQ(trackedPage(320, 320, 1), 1);
}

TEST(PageTrackingRule, LeavesThePageAloneWhenItCannotTell) {
  EXPECT_EQ(trackedPage(320, 320, 0), std::nullopt) << "no enabled list";
  EXPECT_EQ(trackedPage(-400, 320, 3), std::nullopt) << "before the first page";
  EXPECT_EQ(trackedPage(21 * 320, 320, 22), std::nullopt) << "pages above 20 are never shown";
  EXPECT_EQ(trackedPage(20 * 320, 320, 22), 20);
  EXPECT_EQ(trackedPage(100, 0, 3), std::nullopt) << "a strip without width";
}

TEST(WidgetLayouts, PhoneIsWideOnlyInLandscapeAndPadAlways) {
  const WidgetLayout narrow{
      {0, 0, 318, 100}, {1, 0, 320, 100}, {145, 85, 30, 12}, {160, 50}, {960, 100}};
  const WidgetLayout wide{
      {1, 0, 474, 100}, {82, 0, 320, 100}, {223, 85, 30, 12}, {238, 50}, {960, 100}};
  const int phone = 0, pad = 1;
  for (int orientation : {1, 2, 3, 4}) {
    // Orientations 1 and 2 are portrait, 3 and 4 landscape.
    const bool landscape = orientation >= 3;
    EXPECT_EQ(layoutFor(phone, orientation, 100, 3), landscape ? wide : narrow)
        << "phone, orientation " << orientation;
    EXPECT_EQ(layoutFor(pad, orientation, 100, 3), wide) << "pad, orientation " << orientation;
  }
  EXPECT_EQ(narrowLayout(80, 0).loadingScreenCenter, (Point{160, 40}));
  // 22 pages of 320 make 7040.
  EXPECT_EQ(wideLayout(100, 22).stripContentSize, (Size{7040, 100}));
}
