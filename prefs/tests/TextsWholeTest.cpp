// The main screen and the plugin manager show every text whole at the
// phone's width.
#include <Foundation/NSBundle.h>
#include <KGRender/Renderer.h>
#include <KGTesting/TemporaryDevice.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UINavigationController.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include "PluginManagerViewController.h"
#include "RootViewController.h"
#include "Screens.h"

namespace {

class TextsWholeTest : public kg::testing::TemporaryDeviceTest {
 protected:
  TextsWholeTest() { kg::setMainBundlePath("/Applications/KestrelgatePrefs.app"); }

  // The screen as the program shows it, and the texts it cannot show whole.
  std::vector<std::string> cutOn(std::shared_ptr<UIViewController> screen, std::string& shown) {
    auto window = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
    auto navigation = std::make_shared<UINavigationController>();
    navigation->initWithRootViewController(std::move(screen));
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    shown = kg::ui::dumpText(*window);
    return kg::render::textsCutShort(*window);
  }
};

TEST_F(TextsWholeTest, MainScreenAndPluginManagerShowTheirTextsWhole) {
  std::string shown;
  auto main = cutOn(kg::prefs::groupedScreen<RootViewController>(), shown);
  EXPECT_NE(shown.find("Remember Last Plugin"), std::string::npos) << shown;
  EXPECT_EQ(main, std::vector<std::string>{}) << shown;
  auto manager = cutOn(kg::prefs::groupedScreen<PluginManagerViewController>(), shown);
  EXPECT_NE(shown.find("Camera App"), std::string::npos) << shown;
  EXPECT_EQ(manager, std::vector<std::string>{}) << shown;
}

}  // namespace
