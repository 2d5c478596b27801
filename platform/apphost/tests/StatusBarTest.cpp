#include <KGAppHost/StatusBar.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGTesting/TemporaryDevice.h>
#include <UIKit/UIActivityIndicatorView.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> texts(const UIView& bar) {
  std::vector<std::string> out;
  for (const auto& view : bar.subviews()) {
    if (auto label = std::dynamic_pointer_cast<UILabel>(view)) out.push_back(label->text());
  }
  return out;
}

TEST(StatusBar, CarrierOrNoServiceAndTheBattery) {
  kg::testing::TemporaryDevice device;
  struct Case {
    const char* model;
    bool airplane;
    const char* carrier;
  };
  for (const Case& c : std::vector<Case>{{"iPhone3,1", false, "Kestrel Mobile"},
                                         {"iPhone3,1", true, "No Service"},
                                         {"iPod4,1", false, "No Service"}}) {
    ASSERT_TRUE(kg::device::writeProfile(*kg::device::presetProfile(c.model)));
    kg::device::updateState([&](kg::device::State& s) {
      s.airplaneMode = c.airplane;
      s.batteryLevel = 0.804;
    });
    EXPECT_EQ(kg::app::statusBarCarrier(), c.carrier) << c.model;
  }
  EXPECT_EQ(kg::app::statusBarBattery(), "80 %");
  auto bar = kg::app::makeStatusBar(320, false);
  EXPECT_EQ(bar->frame().size.height, kg::app::kStatusBarHeight);
  EXPECT_EQ(texts(*bar).front(), "No Service");
}

TEST(StatusBar, FollowsTheApplicationsSettings) {
  kg::testing::TemporaryDevice device;
  auto window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
  auto app = UIApplication::sharedApplication();
  app->setStatusBarHidden(true);
  EXPECT_EQ(kg::app::showStatusBar(*window), nullptr);
  app->setStatusBarHidden(false);
  app->setNetworkActivityIndicatorVisible(true);
  auto bar = kg::app::showStatusBar(*window);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->superview(), window);
  bool spinning = false;
  for (const auto& view : bar->subviews()) {
    if (auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(view)) {
      spinning = spinner->isAnimating();
    }
  }
  EXPECT_TRUE(spinning);
}

}  // namespace
