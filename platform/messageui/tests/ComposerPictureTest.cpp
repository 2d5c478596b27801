// A picture of the composer, written beside the build for a person to look at.
#include <KGRender/Renderer.h>
#include <KGTesting/TemporaryDevice.h>
#include <MessageUI/MessageUI.h>
#include <UIKit/UIKit.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ComposerPicture, FilledComposer) {
  kg::testing::TemporaryDevice device;
  auto window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
  window->makeKeyAndVisible();
  auto presenter = kg::plainInit<UIViewController>();
  window->setRootViewController(presenter);
  auto composer = kg::plainInit<MFMailComposeViewController>();
  composer->setSubject("Message from Kestrelgate Pro User");
  composer->setToRecipients({"support@thornbeck.example"});
  composer->setMessageBody(
      "--\n  Kestrelgate Pro v1.0\n  Device OS: iPhone OS 5.0.1\n  Device ID: 0a1b2c\n--\n\n"
      "/* Your message here. */",
      false);
  presenter->presentModalViewController(composer, false);
  window->layoutIfNeeded();
  std::filesystem::create_directories(KG_PICTURE_DIR);
  ASSERT_EQ(kg::render::writePNG(*window, KG_PICTURE_DIR "/composer.png", 2), kg::Outcome::done());
}

}  // namespace
