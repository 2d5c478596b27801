#include <gtest/gtest.h>

#include <map>

#include "BuildDescription.h"
#include "LoadingScreenLayout.h"

using namespace kg::widget;

namespace {

struct FakeFiles : WidgetFiles {
  bool background = false, bounce = false, dots = false;
  std::vector<std::string> enabled;
  std::map<std::string, int> order;
  std::vector<std::string> entries;
  int enabledReads = 0;

  bool useBackground() override { return background; }
  bool bounceEffect() override { return bounce; }
  bool showPageDots() override { return dots; }
  std::vector<std::string> enabledList() override {
    ++enabledReads;
    return enabled;
  }
  std::function<int(const std::string&)> orderTable() override {
    return [table = order](const std::string& name) {
      auto it = table.find(name);
      return it == table.end() ? 0 : it->second;
    };
  }
  std::vector<std::string> pluginsFolderEntries() override { return entries; }
};

const std::string kPlugins = "/Library/Application Support/Kestrelgate Pro/Plugins/";

}  // namespace

TEST(BuildDescription, TwoPagesInOrder) {
  FakeFiles files;
  files.enabled = {"Comm", "Power"};
  files.order = {{"Comm", 0}, {"Power", 1}};
  files.entries = {"Comm.bundle", "Power.bundle"};
  const auto tree = describeWidgetView(files);
  EXPECT_EQ(tree.rootFrame, (Rect{1, 0, 318, 100}));
  EXPECT_EQ(tree.strip.frame, (Rect{1, 0, 320, 100}));
  EXPECT_EQ(tree.strip.contentSize, (Size{640, 100}));
  EXPECT_EQ(tree.strip.decelerationRate, 2.5);
  EXPECT_TRUE(tree.strip.pagingEnabled);
  EXPECT_FALSE(tree.strip.showsHorizontalScrollIndicator);
  EXPECT_FALSE(tree.strip.showsVerticalScrollIndicator);
  EXPECT_EQ(tree.pageDots.numberOfPages, 2);
  EXPECT_FALSE(tree.message);
  ASSERT_EQ(tree.pages.size(), 2u);
  EXPECT_EQ(tree.pages[0].bundlePath, kPlugins + "Comm.bundle");
  EXPECT_EQ(tree.pages[0].frame, (Rect{1, 0, 320, 100}));
  EXPECT_EQ(tree.pages[1].bundlePath, kPlugins + "Power.bundle");
  EXPECT_EQ(tree.pages[1].frame, (Rect{320, 0, 320, 100}));
  EXPECT_TRUE(tree.completesBuild);
}

TEST(BuildDescription, OptionsSetBackgroundBounceAndDots) {
  FakeFiles files;
  files.enabled = {"A"};
  files.entries = {"A.bundle"};
  auto plain = describeWidgetView(files);
  EXPECT_FALSE(plain.background);
  EXPECT_FALSE(plain.strip.bounces);
  EXPECT_TRUE(plain.pageDots.hidden);

  files.background = files.bounce = files.dots = true;
  auto full = describeWidgetView(files);
  ASSERT_TRUE(full.background);
  EXPECT_EQ(full.background->imagePath,
            "/System/Library/WeeAppPlugins/Kestrelgate.bundle/WeeAppBackground@2x.png");
  EXPECT_EQ(full.background->capInsets, (EdgeInsets{35, 4, 35, 4}));
  EXPECT_EQ(full.background->frame, (Rect{0, 0, 318, 100}));
  EXPECT_TRUE(full.strip.bounces);
  EXPECT_FALSE(full.pageDots.hidden);
  EXPECT_EQ(full.pageDots.frame, (Rect{145, 85, 30, 12}));
}

TEST(BuildDescription, RemovedPageIsSkippedButCounted) {
  FakeFiles files;
  files.enabled = {"A", "B"};
  files.order = {{"A", 0}, {"B", 99}};
  files.entries = {"A.bundle", "B.bundle"};
  const auto tree = describeWidgetView(files);
  ASSERT_EQ(tree.pages.size(), 1u);
  EXPECT_EQ(tree.pages[0].name, "A");
  EXPECT_EQ(tree.pageDots.numberOfPages, 2);
  EXPECT_EQ(tree.strip.contentSize.width, 640);
}

TEST(BuildDescription, NameOutsideThePluginsFolderIsSkippedButCounted) {
  FakeFiles files;
  files.enabled = {"A", "../../../../private/var/mobile/Media/Evil", "", "/tmp/Evil", "B"};
  files.order = {{"A", 0}, {"B", 4}};
  files.entries = {"A.bundle", "B.bundle"};
  const auto tree = describeWidgetView(files);
  ASSERT_EQ(tree.pages.size(), 2u);
  EXPECT_EQ(tree.pages[0].bundlePath, kPlugins + "A.bundle");
  EXPECT_EQ(tree.pages[1].bundlePath, kPlugins + "B.bundle");
  EXPECT_EQ(tree.pageDots.numberOfPages, 5);
  EXPECT_TRUE(tree.completesBuild);
}

TEST(BuildDescription, MissingOrderEntryAndTwentySecondPagePlacedLikePageZero) {
  FakeFiles files;
  for (int i = 0; i < 22; ++i) {
    files.enabled.push_back("P" + std::to_string(i));
    files.order["P" + std::to_string(i)] = i;
    files.entries.push_back("P" + std::to_string(i) + ".bundle");
  }
  files.order.erase("P5");
  const auto tree = describeWidgetView(files);
  ASSERT_EQ(tree.pages.size(), 22u);
  EXPECT_EQ(tree.pages[5].frame.x, 1) << "no order entry";
  EXPECT_EQ(tree.pages[20].frame.x, 6400);
  EXPECT_EQ(tree.pages[21].frame, (Rect{1, 0, 320, 100})) << "page 21";
  EXPECT_EQ(tree.strip.contentSize.width, 22 * 320);
}

TEST(BuildDescription, EmptyPluginsFolderShowsNotFoundAndCompletes) {
  FakeFiles files;
  files.enabled = {"A", "B"};
  const auto tree = describeWidgetView(files);
  ASSERT_TRUE(tree.message);
  EXPECT_EQ(tree.message->text,
            "No plugins were found! \n Please launch the Kestrelgate Pro app \n and install at "
            "least 1 plugin.");
  EXPECT_EQ(tree.message->frame, (Rect{0, 20, 320, 60}));
  EXPECT_EQ(tree.message->fontSize, 15);
  EXPECT_EQ(tree.message->numberOfLines, 3);
  EXPECT_EQ(tree.message->shadowOffset, (Size{0, 1}));
  EXPECT_TRUE(tree.pages.empty());
  EXPECT_EQ(tree.pageDots.numberOfPages, 2) << "the dots still count the enabled names";
  EXPECT_TRUE(tree.completesBuild);
}

TEST(BuildDescription, EmptyEnabledListShowsNoneEnabledAndDoesNotComplete) {
  FakeFiles files;
  files.entries = {"A.bundle"};
  const auto tree = describeWidgetView(files);
  ASSERT_TRUE(tree.message);
  EXPECT_EQ(tree.message->text, "There are no plugins enabled \n for Kestrelgate Pro.");
  EXPECT_TRUE(tree.pages.empty());
  EXPECT_EQ(tree.strip.contentSize.width, 0);
  EXPECT_FALSE(tree.completesBuild);
  EXPECT_EQ(files.enabledReads, 2) << "the list is read again after the folder check";
}

TEST(LoadingScreenLayout, CentresOnTheRootAndStacksTheTexts) {
  const auto screen = describeLoadingScreen({318, 100}, kLoadingTitle, kLoadingMessage);
  EXPECT_EQ(screen.size, (Size{115, 60}));
  EXPECT_EQ(screen.center, (Point{159, 47}));
  EXPECT_EQ(screen.spinnerCenter, (Point{57.5, 22}));
  EXPECT_EQ(screen.title.frame, (Rect{0, 27, 115, 25}));
  EXPECT_TRUE(screen.title.bold);
  EXPECT_EQ(screen.title.fontSize, 10);
  EXPECT_EQ(screen.title.text, "Kestrelgate Pro");
  EXPECT_EQ(screen.message.frame, (Rect{0, 37, 115, 25}));
  EXPECT_FALSE(screen.message.bold);
  EXPECT_EQ(screen.message.fontSize, 8);
  EXPECT_EQ(screen.message.text, "loading, please wait...");
}
