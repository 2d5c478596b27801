// The about screen in a window of its own: how a finished support mail is
// reported, on the virtual clock.
#include <Foundation/NSBundle.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/TemporaryDevice.h>
#include <UIKit/UINavigationController.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include "AboutViewController.h"

namespace {

// Puts the about screen into a key window under a navigation controller, without launching the
// whole program. The test can then call the mail composer's callback directly and look at the
// sheet the screen shows.
class AboutScreenTest : public kg::testing::TemporaryDeviceTest {
 protected:
  AboutScreenTest() {
    // From here on time passes only when the test advances it, so the sheet's time on screen can
    // be checked exactly and without waiting.
    kg::useVirtualClock();
    kg::setMainBundlePath("/Applications/KestrelgatePrefs.app");
    window = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
    about = kg::plainInit<AboutViewController>();
    auto navigation = std::make_shared<UINavigationController>();
    navigation->initWithRootViewController(about);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<AboutViewController> about;
};

TEST_F(AboutScreenTest, EachResultIsReportedForASecondAndAHalf) {
  struct Case {
    int result;
    const char* text;
  };
  // The 7 stands for any result outside 0 to 3, which must get the general text.
  for (const Case& c : std::vector<Case>{{0, "message canceled"},
                                         {1, "message saved"},
                                         {2, "message sent"},
                                         {3, "message failed"},
                                         {7, "message not sent"}}) {
    about->mailComposeController(nullptr, static_cast<MFMailComposeResult>(c.result), nullptr);
    // Held in a local so that the checks after the wait ask this same sheet, whatever the
    // controller's field holds by then.
    auto sheet = about->loadingActionSheet;
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), c.text);
    EXPECT_TRUE(sheet->isVisible());
    // With no buttons, the user has nothing to close the sheet with, so it has to go by itself.
    EXPECT_EQ(sheet->numberOfButtons(), 0);
    // The two steps enclose the limit: still shown at 1.4 seconds, gone at 1.6. Each round thus
    // ends with its sheet closed before the next result is reported.
    kg::advanceVirtualClock(1.4);
    EXPECT_TRUE(sheet->isVisible()) << c.text;
    kg::advanceVirtualClock(0.2);
    EXPECT_FALSE(sheet->isVisible()) << c.text;
  }
}

}  // namespace
