// Pictures of whole screens, written beside the build for a person to look
// at.
#include <KGRender/Renderer.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace {

std::string picturePath(const std::string& name) {
  std::filesystem::create_directories(KG_PICTURE_DIR);
  return std::string(KG_PICTURE_DIR) + "/" + name + ".png";
}

void writePicture(const UIView& view, const std::string& name) {
  std::string error;
  ASSERT_TRUE(kg::render::writePNG(view, picturePath(name), 1, &error)) << error;
}

struct Titled : UIViewController {
  explicit Titled(std::string title) { setTitle(std::move(title)); }
};

TEST(ScreenPicture, NavigationBarWithBackAndRightButtons) {
  auto window = kg::test::makeWindow();
  auto root = std::make_shared<Titled>("Kestrelgate Pro");
  auto navigation = kg::initWith<UINavigationController>(
      &UINavigationController::initWithRootViewController, root);
  window->setRootViewController(navigation);
  root->navigationItem()->setBackBarButtonItem(
      UIBarButtonItem::initWithTitle("Back", UIBarButtonItemStylePlain));
  auto manager = std::make_shared<Titled>("Plugin Manager");
  manager->navigationItem()->setRightBarButtonItem(
      UIBarButtonItem::initWithTitle("Test", UIBarButtonItemStyleDone));
  navigation->pushViewController(manager, false);
  window->layoutIfNeeded();
  writePicture(*window, "navigation-bar");
}

}  // namespace
