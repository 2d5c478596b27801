// The device's Camera. It opens in the mode the widget's camera button
// chose (the one camera that honours that setting): photo for 0, video for
// any other value, read at launch and whenever it comes to the front.
#include <Foundation/NSLog.h>
#include <Foundation/NSNotificationCenter.h>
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
    window_ = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
    window_->setBackgroundColor(UIColor::blackColor());
    viewfinder_ = kg::initWithFrame<UIView>(CGRectZero);
    viewfinder_->setBackgroundColor(UIColor::colorWithWhite(0.22, 1));
    window_->addSubview(viewfinder_);
    mode_ = label(CGRectZero, 18, UIColor::whiteColor());
    window_->addSubview(mode_);
    bar_ = kg::initWithFrame<UIView>(CGRectZero);
    bar_->setBackgroundColor(UIColor::colorWithWhite(0.1, 1));
    shutter_ = kg::initWithFrame<UIView>(CGRectMake(0, 16, 64, 64));
    shutter_->layer()->setCornerRadius(32);
    bar_->addSubview(shutter_);
    window_->addSubview(bar_);
    layOut();
    // The host turns the window with the device; the views follow its size.
    NSNotificationCenter::defaultCenter().addObserver("UIDeviceOrientationDidChangeNotification",
                                                      [this] { layOut(); });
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
  void layOut() {
    CGSize size = window_->frame().size;
    double w = size.width, h = size.height;
    viewfinder_->setFrame(CGRectMake(0, 20, w, h - 116));
    mode_->setFrame(CGRectMake(0, 30, w, 24));
    bar_->setFrame(CGRectMake(0, h - 96, w, 96));
    shutter_->setFrame(CGRectMake(w / 2 - 32, 16, 64, 64));
  }
  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UIView> viewfinder_;
  std::shared_ptr<UILabel> mode_;
  std::shared_ptr<UIView> bar_;
  std::shared_ptr<UIView> shutter_;
};

}  // namespace

int main(int argc, char** argv) {
  kg::registerClassOf<CameraDelegate>("CameraDelegate");
  return UIApplicationMain(argc, argv, "", "CameraDelegate");
}
