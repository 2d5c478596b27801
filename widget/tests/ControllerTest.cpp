#include <CoreFoundation/CFNotificationCenter.h>
#include <Foundation/NSRunLoop.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGRuntime/Clock.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <UIKit/UIActivityIndicatorView.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIPageControl.h>
#include <UIKit/UIScrollView.h>
#include <gtest/gtest.h>

#include "KestrelgatePro.h"
#include "WidgetTestDevice.h"

using kg::widget::testing::WidgetTestDevice;

namespace {

// The texts that the strip's pages show, left to right as added.
std::vector<std::string> pageTexts(const UIScrollView& strip) {
  std::vector<std::string> texts;
  for (const auto& page : strip.subviews()) {
    auto label = page->subviews().empty()
                     ? nullptr
                     : std::dynamic_pointer_cast<UILabel>(page->subviews().front());
    texts.push_back(label ? label->text() : "");
  }
  return texts;
}

std::shared_ptr<UILabel> messageLabel(const UIView& root) {
  for (const auto& view : root.subviews()) {
    if (auto label = std::dynamic_pointer_cast<UILabel>(view)) return label;
  }
  return nullptr;
}

int locationRequests = 0;
void countLocationRequest(CFNotificationCenterRef, void*, const char*, const void*, const void*) {
  ++locationRequests;
}

class WidgetControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.useModel("iPhone3,1");
    settings = {{kg::shared::kKestrelgateEnableWidget, true}};
    device.writeSettings(settings);
    device.enablePlugins(WidgetTestDevice::testPageNames(3));
    kg::widget::buildOnceFlag() = false;
    controller = kg::plainInit<KestrelgatePro>();
  }

  void set(const char* key, plist::Value value) {
    settings.insert_or_assign(key, std::move(value));
    device.writeSettings(settings);
  }

  // Opens the widget as the host does.
  std::shared_ptr<UIView> open() {
    controller->viewWillAppear();
    auto root = controller->view();
    controller->viewDidAppear();
    return root;
  }

  WidgetTestDevice& device = WidgetTestDevice::shared();
  plist::Dictionary settings;
  std::shared_ptr<KestrelgatePro> controller;
};

TEST_F(WidgetControllerTest, IsFoundByNameAsAWidgetController) {
  auto cls = NSClassFromString("KestrelgatePro");
  ASSERT_TRUE(cls);
  EXPECT_TRUE(std::dynamic_pointer_cast<BBWeeAppController>(cls->createInstance()));
  EXPECT_TRUE(controller->shouldAutorotateToInterfaceOrientation(2));
  EXPECT_EQ(controller->setRectBasedOnOrder(99, true), CGRectMake(31680, 0, 320, 100));
}

TEST_F(WidgetControllerTest, DisabledOrMissingSettingsShowNothing) {
  for (const auto& disabled :
       {plist::Dictionary{}, plist::Dictionary{{kg::shared::kKestrelgateEnableWidget, false}}}) {
    device.writeSettings(disabled);
    EXPECT_EQ(controller->view(), nullptr);
    EXPECT_EQ(controller->viewHeight(), 0);
  }
  set(kg::shared::kKestrelgateEnableWidget, true);
  EXPECT_EQ(controller->viewHeight(), 100);
}

TEST_F(WidgetControllerTest, BuildsTheStripWithEachPageAtItsNumber) {
  set(kg::shared::kKestrelgateUseBackground, true);
  device.enablePlugins({"TestPageA", "TestPageB"});
  auto root = controller->view();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->frame(), CGRectMake(1, 0, 318, 100));
  ASSERT_EQ(root->subviews().size(), 3u);
  EXPECT_EQ(root->subviews()[0], controller->bgView());
  EXPECT_EQ(root->subviews()[1], controller->_scroll());
  EXPECT_EQ(root->subviews()[2], controller->page());

  const auto& background = controller->bgView();
  EXPECT_EQ(background->frame(), CGRectMake(0, 0, 318, 100));

  const auto& strip = *controller->_scroll();
  EXPECT_EQ(strip.frame(), CGRectMake(1, 0, 320, 100));
  EXPECT_EQ(strip.contentSize(), CGSizeMake(640, 100));
  EXPECT_EQ(strip.decelerationRate(), 2.5);
  EXPECT_TRUE(strip.isPagingEnabled());
  EXPECT_FALSE(strip.bounces());
  EXPECT_FALSE(strip.showsHorizontalScrollIndicator());
  EXPECT_FALSE(strip.showsVerticalScrollIndicator());
  EXPECT_EQ(strip.delegate().get(), static_cast<UIScrollViewDelegate*>(controller.get()));
  EXPECT_EQ(pageTexts(strip), (std::vector<std::string>{"TestPageA", "TestPageB"}));
  EXPECT_EQ(strip.subviews()[0]->frame(), CGRectMake(1, 0, 320, 100));
  EXPECT_EQ(strip.subviews()[1]->frame(), CGRectMake(320, 0, 320, 100));

  const auto& dots = *controller->page();
  EXPECT_EQ(dots.frame(), CGRectMake(145, 85, 30, 12));
  EXPECT_EQ(dots.numberOfPages(), 2);
  EXPECT_TRUE(dots.isHidden());
  EXPECT_TRUE(kg::widget::buildOnceFlag());
}

TEST_F(WidgetControllerTest, OptionsTurnOnBounceAndDots) {
  set(kg::shared::kKestrelgateBounceEffect, true);
  set(kg::shared::kKestrelgateShowPageDotIndicators, true);
  controller->view();
  EXPECT_TRUE(controller->_scroll()->bounces());
  EXPECT_FALSE(controller->page()->isHidden());
  EXPECT_EQ(controller->bgView(), nullptr);
}

TEST_F(WidgetControllerTest, PagesThatCannotLoadStayEmpty) {
  device.enablePlugins({"TestPageA", "NotInstalled", "NoClass", "Broken", "TestPageB"});
  controller->view();
  const auto& strip = *controller->_scroll();
  EXPECT_EQ(pageTexts(strip), (std::vector<std::string>{"TestPageA", "TestPageB"}));
  EXPECT_EQ(strip.subviews()[1]->frame(), CGRectMake(1280, 0, 320, 100));
  EXPECT_EQ(controller->page()->numberOfPages(), 5);
}

// Numbers that disagree with the enabled list (a drop cut off before its
// numbering was written) are repaired: each page sits at its place in the list.
TEST_F(WidgetControllerTest, NumbersThatDisagreeWithTheListAreRepaired) {
  device.enablePlugins({"TestPageA", "TestPageB"});
  device.writeOrderTable({{"TestPageA", 0}, {"TestPageB", 99}});
  controller->view();
  EXPECT_EQ(pageTexts(*controller->_scroll()),
            (std::vector<std::string>{"TestPageA", "TestPageB"}));
  EXPECT_EQ(controller->_scroll()->subviews()[1]->frame().origin.x, 320);
  EXPECT_EQ(plist::integerForKey(kg::shared::readOrderTable(), "TestPageB"), 1);

  device.writeOrderTable({{"TestPageA", 1}});
  controller->viewWillDisappear();
  controller->view();
  const auto& strip = *controller->_scroll();
  ASSERT_EQ(strip.subviews().size(), 2u);
  EXPECT_EQ(strip.subviews()[0]->frame().origin.x, 1);
  EXPECT_EQ(strip.subviews()[1]->frame().origin.x, 320);
}

TEST_F(WidgetControllerTest, TwentySecondPageIsPlacedLikePageZero) {
  device.enablePlugins(WidgetTestDevice::testPageNames(22));
  controller->view();
  const auto& strip = *controller->_scroll();
  ASSERT_EQ(strip.subviews().size(), 22u);
  EXPECT_EQ(strip.contentSize().width, 22 * 320);
  EXPECT_EQ(strip.subviews()[20]->frame().origin.x, 6400);
  EXPECT_EQ(strip.subviews()[21]->frame(), CGRectMake(1, 0, 320, 100));
  EXPECT_EQ(pageTexts(strip)[21], "TestPageV");
}

TEST_F(WidgetControllerTest, HeldViewIsReturnedWithoutRebuilding) {
  auto first = controller->view();
  device.removeEnabledList();
  EXPECT_EQ(controller->view(), first);
  EXPECT_EQ(pageTexts(*controller->_scroll()).size(), 3u);
}

TEST_F(WidgetControllerTest, EmptyPluginsFolderSaysSoAndCountsAsBuilt) {
  device.hidePlugins();
  auto root = controller->view();
  device.restorePlugins();
  auto label = messageLabel(*root);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(),
            "No plugins were found! \n Please launch the Kestrelgate Pro app \n and install at "
            "least 1 plugin.");
  EXPECT_EQ(label->frame(), CGRectMake(0, 20, 320, 60));
  EXPECT_EQ(label->textAlignment(), UITextAlignmentCenter);
  EXPECT_EQ(label->font()->pointSize(), 15);
  EXPECT_FALSE(label->font()->isBold());
  EXPECT_TRUE(label->textColor()->isEqual(*UIColor::whiteColor()));
  EXPECT_TRUE(label->shadowColor()->isEqual(*UIColor::blackColor()));
  EXPECT_EQ(label->shadowOffset(), CGSizeMake(0, 1));
  EXPECT_EQ(label->numberOfLines(), 3);
  EXPECT_TRUE(label->backgroundColor()->isEqual(*UIColor::clearColor()));
  EXPECT_EQ(root->subviews().back(), label) << "above the strip and the dots";
  EXPECT_TRUE(controller->_scroll()->subviews().empty());
  EXPECT_EQ(controller->page()->numberOfPages(), 3);
  EXPECT_TRUE(kg::widget::buildOnceFlag());
}

TEST_F(WidgetControllerTest, EmptyEnabledListSaysSoAndLeavesTheFlag) {
  device.enablePlugins({});
  auto label = messageLabel(*controller->view());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "There are no plugins enabled \n for Kestrelgate Pro.");
  EXPECT_FALSE(kg::widget::buildOnceFlag());
  device.removeEnabledList();
  controller->viewWillDisappear();
  EXPECT_TRUE(messageLabel(*controller->view()));
  EXPECT_FALSE(kg::widget::buildOnceFlag());
}

TEST_F(WidgetControllerTest, DotsFollowTheStripByTheTrackingRule) {
  controller->view();
  auto& strip = *controller->_scroll();
  const struct {
    double offset;
    int page;
  } cases[] = {{0, 0}, {100, 0}, {110, 1}, {430, 2}, {640, 2}, {0, 0}};
  for (const auto& c : cases) {
    strip.setContentOffset(CGPointMake(c.offset, 0));
    EXPECT_EQ(controller->page()->currentPage(), c.page) << "offset " << c.offset;
  }
  device.removeEnabledList();
  strip.setContentOffset(CGPointMake(640, 0));
  EXPECT_EQ(controller->page()->currentPage(), 0) << "no enabled list leaves the dots alone";
}

TEST_F(WidgetControllerTest, StripFollowsTheDots) {
  controller->view();
  controller->page()->setCurrentPage(2);
  controller->page()->sendActionsForControlEvents(UIControlEventValueChanged);
  EXPECT_EQ(controller->_scroll()->contentOffset(), CGPointMake(640, 0));
}

TEST_F(WidgetControllerTest, RememberedPageIsRestoredOnlyWhenAskedFor) {
  set(kg::shared::kKestrelgateLastActivePage, 2);
  open();
  EXPECT_EQ(controller->_scroll()->contentOffset().x, 0) << "option off";
  controller->viewWillDisappear();

  set(kg::shared::kKestrelgateRememberLastActivePage, true);
  set(kg::shared::kKestrelgateLastActivePage, 2);
  open();
  EXPECT_EQ(controller->_scroll()->contentOffset().x, 640);
  EXPECT_EQ(controller->page()->currentPage(), 2);
  controller->viewWillDisappear();

  set(kg::shared::kKestrelgateLastActivePage, 7);
  open();
  EXPECT_EQ(controller->_scroll()->contentOffset().x, 640) << "as far as the strip goes";
}

TEST_F(WidgetControllerTest, DisappearingSavesThePageAndDropsTheView) {
  // The assistant's first write is binary; the widget's is XML.
  plist::writeFile(kg::shared::kMainSettingsPath, plist::Value(settings), plist::Format::Binary);
  auto first = open();
  controller->_scroll()->setContentOffset(CGPointMake(320, 0));
  controller->viewWillDisappear();
  const auto bytes = kg::readFileBytes(kg::shared::kMainSettingsPath);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()).rfind("<?xml", 0), 0u);
  auto saved = kg::shared::readMainSettings();
  EXPECT_EQ(plist::integerForKey(saved, kg::shared::kKestrelgateLastActivePage), 1);
  EXPECT_EQ(plist::stringForKey(saved, kg::shared::kKestrelgateLastActivePageName), "TestPageB");
  EXPECT_TRUE(plist::boolForKey(saved, kg::shared::kKestrelgateEnableWidget)) << "other keys kept";

  auto second = open();
  EXPECT_NE(second, first);
  EXPECT_EQ(controller->page()->currentPage(), 0);
}

TEST_F(WidgetControllerTest, PageTheListNoLongerNamesLeavesTheKeys) {
  set(kg::shared::kKestrelgateLastActivePage, 0);
  set(kg::shared::kKestrelgateLastActivePageName, "TestPageA");
  open();
  controller->_scroll()->setContentOffset(CGPointMake(640, 0));
  device.enablePlugins({"TestPageA"});
  controller->viewWillDisappear();
  auto saved = kg::shared::readMainSettings();
  EXPECT_EQ(plist::integerForKey(saved, kg::shared::kKestrelgateLastActivePage), 0);
  EXPECT_EQ(plist::stringForKey(saved, kg::shared::kKestrelgateLastActivePageName), "TestPageA");
  EXPECT_NE(controller->view(), nullptr);
}

TEST_F(WidgetControllerTest, ClosingWithoutAStripKeepsTheRememberedPage) {
  open();
  controller->_scroll()->setContentOffset(CGPointMake(320, 0));
  controller->viewWillDisappear();
  settings = kg::shared::readMainSettings();
  // Opened while disabled, so nothing was built; enabled again before closing.
  set(kg::shared::kKestrelgateEnableWidget, false);
  EXPECT_EQ(open(), nullptr);
  set(kg::shared::kKestrelgateEnableWidget, true);
  controller->viewWillDisappear();
  auto saved = kg::shared::readMainSettings();
  EXPECT_EQ(plist::integerForKey(saved, kg::shared::kKestrelgateLastActivePage), 1);
  EXPECT_EQ(plist::stringForKey(saved, kg::shared::kKestrelgateLastActivePageName), "TestPageB");
}

TEST_F(WidgetControllerTest, DisabledWidgetIgnoresAppearanceEvents) {
  auto root = open();
  set(kg::shared::kKestrelgateEnableWidget, false);
  controller->_scroll()->setContentOffset(CGPointMake(320, 0));
  controller->viewWillDisappear();
  EXPECT_FALSE(
      plist::valueForKey(kg::shared::readMainSettings(), kg::shared::kKestrelgateLastActivePage));
  set(kg::shared::kKestrelgateEnableWidget, true);
  EXPECT_EQ(controller->view(), root) << "the built view stays held";
}

TEST_F(WidgetControllerTest, RotationSwitchesLayouts) {
  set(kg::shared::kKestrelgateUseBackground, true);
  open();
  controller->_scroll()->setContentOffset(CGPointMake(320, 0));
  const struct {
    const char* model;
    int orientation;
    bool wide;
  } cases[] = {{"iPhone3,1", 3, true},  {"iPhone3,1", 2, false}, {"iPhone3,1", 4, true},
               {"iPhone3,1", 1, false}, {"iPad2,1", 1, true},    {"iPad2,1", 2, true}};
  for (const auto& c : cases) {
    device.useModel(c.model);
    controller->willAnimateRotationToInterfaceOrientation(c.orientation);
    const auto trace = std::string(c.model) + " orientation " + std::to_string(c.orientation);
    EXPECT_EQ(controller->bgView()->frame(),
              c.wide ? CGRectMake(1, 0, 474, 100) : CGRectMake(0, 0, 318, 100))
        << trace;
    EXPECT_EQ(controller->_scroll()->frame(),
              c.wide ? CGRectMake(82, 0, 320, 100) : CGRectMake(1, 0, 320, 100))
        << trace;
    EXPECT_EQ(controller->page()->frame(),
              c.wide ? CGRectMake(223, 85, 30, 12) : CGRectMake(145, 85, 30, 12))
        << trace;
    EXPECT_EQ(controller->_scroll()->contentOffset().x, 320) << trace << ": page kept";
  }
  device.enablePlugins(WidgetTestDevice::testPageNames(4));
  controller->willAnimateRotationToInterfaceOrientation(1);
  EXPECT_EQ(controller->_scroll()->contentSize(), CGSizeMake(1280, 100));
}

class LoadingScreenTest : public WidgetControllerTest {
 protected:
  void SetUp() override {
    WidgetControllerTest::SetUp();
    set(kg::shared::kKestrelgateShowLoadingHUD, true);
    locationRequests = 0;
    CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), this,
                                    countLocationRequest,
                                    "com.thornbeck.kestrelgatepro.updatelocation", nullptr,
                                    CFNotificationSuspensionBehaviorDeliverImmediately);
  }
  void TearDown() override {
    CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), this);
  }
  // Serves notification deliveries for a short real while.
  void serveNotifications(double seconds = 0.3) {
    NSRunLoop::mainRunLoop().runUntil([] { return false; }, seconds);
  }
};

TEST_F(LoadingScreenTest, ShowsOverTheStripAndGoesAfterOneAndAHalfSeconds) {
  auto root = open();
  const auto screen = controller->loadingScreen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(root->subviews().back(), screen);
  EXPECT_EQ(screen->frame(), CGRectMake(101.5, 17, 115, 60)) << "centred at (159, 47)";
  EXPECT_TRUE(screen->backgroundColor()->isEqual(*UIColor::blackColor()));
  EXPECT_EQ(screen->layer()->cornerRadius(), 5);
  EXPECT_TRUE(screen->layer()->masksToBounds());
  EXPECT_EQ(screen->layer()->borderWidth(), 0);
  ASSERT_EQ(screen->subviews().size(), 3u);
  auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(screen->subviews()[0]);
  ASSERT_TRUE(spinner);
  EXPECT_EQ(spinner->center(), CGPointMake(57.5, 22));
  EXPECT_EQ(spinner->activityIndicatorViewStyle(), UIActivityIndicatorViewStyleWhite);
  EXPECT_TRUE(spinner->isAnimating());
  auto title = std::dynamic_pointer_cast<UILabel>(screen->subviews()[1]);
  auto message = std::dynamic_pointer_cast<UILabel>(screen->subviews()[2]);
  ASSERT_TRUE(title && message);
  EXPECT_EQ(title->text(), "Kestrelgate Pro");
  EXPECT_EQ(title->frame(), CGRectMake(0, 27, 115, 25));
  EXPECT_TRUE(title->font()->isBold());
  EXPECT_EQ(title->font()->pointSize(), 10);
  EXPECT_EQ(message->text(), "loading, please wait...");
  EXPECT_EQ(message->frame(), CGRectMake(0, 37, 115, 25));
  EXPECT_FALSE(message->font()->isBold());
  EXPECT_EQ(message->font()->pointSize(), 8);
  EXPECT_EQ(message->textAlignment(), UITextAlignmentCenter);

  kg::advanceVirtualClock(1.49);
  EXPECT_EQ(root->subviews().back(), screen);
  kg::advanceVirtualClock(0.02);
  EXPECT_EQ(root->subviews().size(), 2u);
  EXPECT_TRUE(screen->isHidden());
  EXPECT_EQ(controller->loadingScreen(), nullptr);
}

TEST_F(LoadingScreenTest, NeverAfterTheFirstCompleteBuild) {
  open();
  controller->viewWillDisappear();
  auto root = open();
  EXPECT_EQ(controller->loadingScreen(), nullptr);
  EXPECT_EQ(root->subviews().size(), 2u);
}

TEST_F(LoadingScreenTest, ShownAgainWhileNoPluginIsEnabled) {
  device.enablePlugins({});
  for (int appearance = 0; appearance < 2; ++appearance) {
    auto root = open();
    EXPECT_EQ(root->subviews().back(), controller->loadingScreen()) << appearance;
    controller->viewWillDisappear();
    kg::advanceVirtualClock(2);
  }
}

TEST_F(LoadingScreenTest, OnlyWhenTheOptionIsOnOrForced) {
  set(kg::shared::kKestrelgateShowLoadingHUD, false);
  auto root = open();
  EXPECT_EQ(controller->loadingScreen(), nullptr);
  controller->createNewLoadingScreenWithTitle("Title", "Message", true);
  EXPECT_EQ(root->subviews().back(), controller->loadingScreen());
  kg::advanceVirtualClock(1.5);
  EXPECT_EQ(controller->loadingScreen(), nullptr);
}

TEST_F(LoadingScreenTest, NewerScreenReplacesAndOutlivesTheFirstRemoval) {
  auto root = controller->view();
  controller->createNewLoadingScreenWithTitle("first", "", true);
  auto first = controller->loadingScreen();
  kg::advanceVirtualClock(1);
  controller->createNewLoadingScreenWithTitle("second", "", true);
  auto second = controller->loadingScreen();
  EXPECT_FALSE(first->superview());
  EXPECT_EQ(root->subviews().back(), second);
  kg::advanceVirtualClock(0.6);
  EXPECT_EQ(controller->loadingScreen(), second) << "the first removal leaves the newer screen";
  kg::advanceVirtualClock(1);
  EXPECT_EQ(controller->loadingScreen(), nullptr);
  EXPECT_FALSE(second->superview());
}

TEST_F(LoadingScreenTest, ClosingTakesTheScreenAway) {
  open();
  ASSERT_TRUE(controller->loadingScreen());
  controller->viewWillDisappear();
  EXPECT_EQ(controller->loadingScreen(), nullptr);
  kg::advanceVirtualClock(2);
}

TEST_F(LoadingScreenTest, LocationIsRequestedOnlyBeforeTheFirstCompleteBuild) {
  open();
  serveNotifications();
  EXPECT_EQ(locationRequests, 0) << "option off";

  kg::widget::buildOnceFlag() = false;
  set(kg::shared::kKestrelgateLocationServices, true);
  controller->viewWillDisappear();
  open();
  NSRunLoop::mainRunLoop().runUntil([] { return locationRequests > 0; }, 5);
  EXPECT_EQ(locationRequests, 1);

  controller->viewWillDisappear();
  open();
  serveNotifications();
  EXPECT_EQ(locationRequests, 1);
}

}  // namespace
