// The page order preview's arrangement and its pages, without views.
#include <gtest/gtest.h>

#include <cstdint>

#include "logic/TestPluginLayout.h"

namespace {

using kg::prefs::previewLayoutAfterLoading;
using kg::prefs::previewLayoutAfterRotation;
using kg::prefs::previewPages;
using kg::prefs::Rect;

TEST(TestPluginLayout, LoadingAndBothOrientations) {
  const auto loaded = previewLayoutAfterLoading(460, 2);
  EXPECT_EQ(loaded.strip, (Rect{0, 25, 320, 90}));
  EXPECT_EQ(loaded.backButton, (Rect{0, 400, 320, 80}));
  EXPECT_EQ(loaded.stripContentSize.width, 640);
  EXPECT_EQ(loaded.stripContentSize.height, 90);

  const auto wide = previewLayoutAfterRotation(3, {480, 300}, 3);
  EXPECT_TRUE(wide.landscapeBackground);
  EXPECT_DOUBLE_EQ(wide.strip.x, 480 / 5.9);
  EXPECT_NEAR(wide.strip.x, 81.36, 0.005);
  EXPECT_EQ(wide.backButton, (Rect{0, 240, 480, 80}));
  EXPECT_EQ(wide.background, (Rect{3, 25, 478, 90}));
  EXPECT_EQ(wide.pageDots, (Rect{0, 90, 480, 30}));
  EXPECT_EQ(wide.stripContentSize.width, 960);
  EXPECT_EQ(previewLayoutAfterRotation(4, {480, 300}, 3), wide);

  for (int orientation : {1, 2}) {
    const auto narrow = previewLayoutAfterRotation(orientation, {320, 460}, 3);
    EXPECT_FALSE(narrow.landscapeBackground);
    EXPECT_EQ(narrow.strip, (Rect{1, 25, 320, 90})) << "portrait after a turn is at x = 1";
    EXPECT_EQ(narrow.background, (Rect{1, 25, 318, 90}));
    EXPECT_EQ(narrow.backButton, (Rect{0, 400, 320, 80}));
  }
}

TEST(TestPluginLayout, EveryBundleIsPlacedByItsNumberEnabledOrNot) {
  const std::string folder = "/Plugins/";
  plist::Dictionary table{{"A", plist::Value(std::int64_t{0})},
                          {"B", plist::Value(std::int64_t{1})},
                          {"C", plist::Value(std::int64_t{99})},
                          {"Battery", plist::Value(std::int64_t{2})}};
  const auto pages = previewPages(folder,
                                  {"B.bundle", "notes.txt", "A.bundle", "C.bundle", ".DS_Store",
                                   "Battery.bundle", "New.bundle"},
                                  table);
  ASSERT_EQ(pages.size(), 5u) << "bundles only, in listing order";
  EXPECT_EQ(pages[0].name, "B");
  EXPECT_EQ(pages[0].bundlePath, "/Plugins/B.bundle");
  EXPECT_EQ(pages[0].frame, (Rect{320, 0, 320, 90}));
  EXPECT_EQ(pages[1].frame, (Rect{1, 0, 320, 90}));
  EXPECT_EQ(pages[2].frame, (Rect{31680, 0, 320, 90})) << "99 is shown too, out of the strip";
  EXPECT_TRUE(pages[3].showsBatteryDummy);
  EXPECT_FALSE(pages[0].showsBatteryDummy);
  EXPECT_EQ(pages[4].frame, (Rect{1, 0, 320, 90})) << "a name the table lacks is page 0";
}

}  // namespace
