/*
 * Checks the home screen's geometry on a phone and on a pad in both orientations, then which
 * programs the dock takes. The expectations compare frames with each other and with the screen, so
 * spacing may change as long as nothing overlaps or leaves the centre.
 */
#include <gtest/gtest.h>

#include "HomeLayout.h"

namespace {

using namespace kg::springboard;

TEST(HomeLayout, EachScreenGetsItsGridWithEveryIconAboveTheDots) {
  const struct {
    bool pad;
    CGSize screen;
    int columns, rows;
    double icon;
  } screens[] = {
      {false, {320, 480}, 4, 4, 57}, {true, {768, 1024}, 4, 5, 72}, {true, {1024, 768}, 5, 4, 72}};
  for (const auto& s : screens) {
    const HomeGrid grid = homeGrid(s.pad, s.screen);
    EXPECT_EQ(grid.columns, s.columns);
    EXPECT_EQ(grid.rows, s.rows);
    EXPECT_EQ(grid.iconSize, s.icon);
    // No icons still make one page, a full page does not spill over, and one icon more starts a
    // second.
    EXPECT_EQ(pageCount(grid, 0), 1);
    EXPECT_EQ(pageCount(grid, grid.perPage()), 1);
    EXPECT_EQ(pageCount(grid, grid.perPage() + 1), 2);
    const CGRect first = iconFrame(grid, 0);
    const CGRect last = iconFrame(grid, grid.perPage() - 1);
    EXPECT_GE(first.origin.y, 20) << "below the status bar";
    // The left gap must equal the right one, with a point allowed for rounding.
    EXPECT_NEAR(first.origin.x, s.screen.width - CGRectGetMaxX(last), 1) << "centred across";
    // The label under the last row ends above the page dots.
    EXPECT_LT(CGRectGetMaxY(last) + grid.labelSize + 6, grid.dotsY - 4) << s.screen.width;
    EXPECT_EQ(iconFrame(grid, grid.perPage()), first) << "a new page starts at the top";
    // The only icon in the dock sits in the middle.
    const CGRect docked = dockIconFrame(grid, s.screen, 0, 1);
    EXPECT_NEAR(CGRectGetMidX(docked), s.screen.width / 2, 1);
    EXPECT_GT(docked.origin.y, s.screen.height - grid.dockHeight);
    EXPECT_LE(CGRectGetMaxY(docked), s.screen.height);
  }
}

TEST(HomeLayout, TheDockHoldsThePhonesOwnProgramsInTheirOrder) {
  // Safari is given before Mail but comes out after it: the order is the dock's, not the input's,
  // and the camera is dropped.
  EXPECT_EQ(dockIdentifiers({"com.apple.camera", "com.apple.mobilesafari", "com.apple.mobilemail"}),
            (std::vector<std::string>{"com.apple.mobilemail", "com.apple.mobilesafari"}));
  EXPECT_TRUE(dockIdentifiers({"com.apple.camera"}).empty());
}

}  // namespace
