// The device's Camera. It opens in the mode the widget's camera button
// chose (the one camera that honours that setting): photo for 0, video for
// any other value, read at launch and whenever it comes to the front.
#include <Foundation/NSLog.h>
#include <KGFoundation/PlistFile.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIFont.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIWindow.h>

namespace {

constexpr const char* kSettingsFile =
    "/var/mobile/Library/Preferences/com.thornbeck.kestrelgate.plist";
constexpr const char* kCameraModeKey = "kKestrelgateCameraMode";

bool videoMode() {
  auto settings = plist::readDictionary(kSettingsFile);
  const plist::Value* mode = plist::valueForKey(settings, kCameraModeKey);
  auto number = mode ? mode->asInteger() : std::nullopt;
  return number && *number != 0;
}

std::shared_ptr<UILabel> label(CGRect frame, double size, std::shared_ptr<UIColor> color) {
  auto l = kg::initWithFrame<UILabel>(frame);
  l->setFont(UIFont::boldSystemFontOfSize(size));
  l->setTextColor(std::move(color));
  l->setBackgroundColor(UIColor::clearColor());
  l->setTextAlignment(UITextAlignmentCenter);
  return l;
}

class CameraDelegate : public NSObject, public UIApplicationDelegate {
 public:
  bool application(UIApplication&, const plist::Dictionary&) override {
    CGRect screen = UIScreen::mainScreen()->bounds();
    double w = screen.size.width, h = screen.size.height;
    window_ = kg::initWithFrame<UIWindow>(screen);
    window_->setBackgroundColor(UIColor::blackColor());
    auto viewfinder = kg::initWithFrame<UIView>(CGRectMake(0, 20, w, h - 116));
    viewfinder->setBackgroundColor(UIColor::colorWithWhite(0.22, 1));
    window_->addSubview(viewfinder);
    mode_ = label(CGRectMake(0, 30, w, 24), 18, UIColor::whiteColor());
    window_->addSubview(mode_);
    auto bar = kg::initWithFrame<UIView>(CGRectMake(0, h - 96, w, 96));
    bar->setBackgroundColor(UIColor::colorWithWhite(0.1, 1));
    shutter_ = kg::initWithFrame<UIView>(CGRectMake(w / 2 - 32, 16, 64, 64));
    shutter_->layer()->setCornerRadius(32);
    bar->addSubview(shutter_);
    window_->addSubview(bar);
    show();
    window_->makeKeyAndVisible();
    return true;
  }
  void applicationWillEnterForeground(UIApplication&) override { show(); }

 private:
  void show() {
    bool video = videoMode();
    mode_->setText(video ? "Video" : "Photo");
    shutter_->setBackgroundColor(video ? UIColor::colorWithRed(0.85, 0.1, 0.1, 1)
                                       : UIColor::whiteColor());
    NSLog("Camera: opened in %@ mode", video ? "video" : "photo");
  }
  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UILabel> mode_;
  std::shared_ptr<UIView> shutter_;
};

}  // namespace

int main(int argc, char** argv) {
  kg::registerClassOf<CameraDelegate>("CameraDelegate");
  return UIApplicationMain(argc, argv, "", "CameraDelegate");
}
