#include <PluginCommon/PageGeometry.h>
#include <gtest/gtest.h>

using namespace kg::plugin;

TEST(PageGeometry, FiveSlotsInOneRow) {
  const double xs[] = {7, 68, 129, 190, 251};
  for (int slot = 1; slot <= 5; ++slot)
    EXPECT_EQ(slotFrame(slot), CGRectMake(xs[slot - 1], 10, 60, 56)) << slot;
  EXPECT_FALSE(slotFrame(0));
  EXPECT_FALSE(slotFrame(6));
  // The last slot ends inside the page.
  EXPECT_LE(slotFrame(5)->origin.x + slotFrame(5)->size.width, kPageFrame.size.width);
  EXPECT_EQ(kPageFrame, CGRectMake(0, 0, 320, 90));
}
