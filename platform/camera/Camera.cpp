// The device's Camera: a viewfinder over the whole screen and a bar with
// the shutter and the photo/video switch. It opens in the mode the widget's
// camera button chose (the one camera that honours that setting): photo for
// 0, video for any other value, read at launch and whenever it comes to the
// front. In photo mode the shutter saves what the viewfinder shows into the
// camera roll.
#include <Foundation/NSLog.h>
#include <Foundation/NSNotificationCenter.h>
#include <KGDeviceFiles/NotAvailable.h>
#include <KGDeviceFiles/PlistFile.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIDevice.h>
#include <UIKit/UIImage.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIWindow.h>

#include <cmath>

#include "CameraPictures.h"
#include "CameraRoll.h"
#include "CaptureModeSwitch.h"

namespace {

constexpr const char* kSettingsFile =
    "/var/mobile/Library/Preferences/com.thornbeck.kestrelgate.plist";
constexpr const char* kCameraModeKey = "kKestrelgateCameraMode";

// A missing key or a value that is no integer means photo; 2 means video just as 1 does. Nothing
// is kept here between calls, so each call asks for the setting anew.
bool videoMode() {
  auto settings = plist::readDictionary(kSettingsFile);
  const plist::Value* mode = plist::valueForKey(settings, kCameraModeKey);
  auto number = mode ? mode->asInteger() : std::nullopt;
  return number && *number != 0;
}

bool isPad() {
  return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad;
}

// Builds the window once at launch and keeps its views. The switch holds the current mode: show()
// sets it from the settings, a tap changes it, and shutterPressed() asks it.
class CameraDelegate : public NSObject, public UIApplicationDelegate {
 public:
  bool application(UIApplication& application, const plist::Dictionary&) override {
    // The viewfinder takes the whole screen, as the phone's does.
    application.setStatusBarHidden(true);
    window_ = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
    window_->setBackgroundColor(UIColor::blackColor());
    viewfinder_ = kg::initWithFrame<UIImageView>(CGRectZero);
    viewfinder_->setImage(UIImage::imageWithContentsOfFile(viewfinderPath()));
    window_->addSubview(viewfinder_);
    bar_ = kg::initWithFrame<UIView>(CGRectZero);
    bar_->setBackgroundColor(UIColor::colorWithWhite(0.08, 0.92));
    shutter_ = UIButton::buttonWithType(UIButtonTypeCustom);
    shutter_->setImage(UIImage::imageWithContentsOfFile(camera::kShutter), UIControlStateNormal);
    shutter_->setAccessibilityLabel("Shutter");
    shutter_->addTarget(sharedAs<CameraDelegate>(), &CameraDelegate::shutterPressed,
                        UIControlEventTouchUpInside);
    bar_->addSubview(shutter_);
    // A tap is only logged, not written to the settings, so the next show() puts the configured
    // mode back. setVideo() does not call this handler, so show() does not trigger the log line
    // either.
    mode_ = kg::initWithFrame<camera::CaptureModeSwitch>(CGRectZero);
    mode_->setChanged(
        [](bool video) { NSLog("Camera: switched to %@ mode", video ? "video" : "photo"); });
    bar_->addSubview(mode_);
    window_->addSubview(bar_);
    // Needs the window and all four views under it, since layOut() uses each pointer without a
    // check.
    layOut();
    // The host turns the window with the device; the views follow its size.
    NSNotificationCenter::defaultCenter().addObserver("UIDeviceOrientationDidChangeNotification",
                                                      [this] { layOut(); });
    show();
    window_->makeKeyAndVisible();
    return true;
  }
  // The setting may have changed while the Camera was in the background; reading it again also
  // replaces a mode chosen by tapping.
  void applicationWillEnterForeground(UIApplication&) override { show(); }

  void shutterPressed(const id&) {
    if (mode_->isVideo()) {
      KG_NOT_AVAILABLE("AVCaptureMovieFileOutput", "startRecordingToOutputFileURL:");
    }
    // The frame is in points and the photo in pixels: on a 320 x 480 screen at scale 2 the
    // viewfinder is 320 x 426, which gives 640 x 852. Rounding keeps a fractional product from
    // being cut down.
    const CGSize size = viewfinder_->frame().size;
    const double scale = UIScreen::mainScreen()->scale();
    auto saved =
        camera::savePhoto(viewfinderPath(), static_cast<int>(std::lround(size.width * scale)),
                          static_cast<int>(std::lround(size.height * scale)));
    if (saved) {
      NSLog("Camera: saved %@", *saved);
    } else {
      NSLog("Camera: the photo was not saved: %@", saved.reason());
    }
  }

 private:
  // Used both for the view and for saving, so the saved photo is of the scene on the screen.
  static const char* viewfinderPath() {
    return isPad() ? camera::kPadViewfinder : camera::kViewfinder;
  }

  void show() {
    bool video = videoMode();
    mode_->setVideo(video);
    NSLog("Camera: opened in %@ mode", video ? "video" : "photo");
  }
  // Places everything from the window's current size, so it can run again after each turn. For 320
  // x 480 the bar starts at y = 426, the shutter stands at (110, 7) in it and the switch at (234,
  // 12). The shutter's x is rounded because an odd width would put it on half a point.
  void layOut() {
    const CGSize size = window_->frame().size;
    const double w = size.width, h = size.height;
    viewfinder_->setFrame(CGRectMake(0, 0, w, h - camera::kBarHeight));
    bar_->setFrame(CGRectMake(0, h - camera::kBarHeight, w, camera::kBarHeight));
    shutter_->setFrame(CGRectMake(std::round((w - camera::kShutterWidth) / 2),
                                  (camera::kBarHeight - camera::kShutterHeight) / 2,
                                  camera::kShutterWidth, camera::kShutterHeight));
    mode_->setFrame(CGRectMake(w - camera::CaptureModeSwitch::kWidth - 10,
                               (camera::kBarHeight - camera::CaptureModeSwitch::kHeight) / 2,
                               camera::CaptureModeSwitch::kWidth,
                               camera::CaptureModeSwitch::kHeight));
  }
  // Empty until application() has run; show(), layOut() and shutterPressed() rely on them being
  // set.
  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UIImageView> viewfinder_;
  std::shared_ptr<UIView> bar_;
  std::shared_ptr<UIButton> shutter_;
  std::shared_ptr<camera::CaptureModeSwitch> mode_;
};

}  // namespace

int main(int argc, char** argv) {
  // Must come first: UIApplicationMain is given the delegate's class only by name.
  kg::registerClassOf<CameraDelegate>("CameraDelegate");
  return UIApplicationMain(argc, argv, "", "CameraDelegate");
}
