#pragma once
// The Lumisnap page: the LED torch and a button that opens the camera
// program chosen in the settings.
#include <AVFoundation/AVCaptureOutput.h>
#include <UIKit/UIActionSheet.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIView.h>

#include <memory>
#include <string>

#include "LumisnapActions.h"
#include "SpringBoardCameraOpener.h"

class LumisnapPlugin : public UIView,
                       public AVCaptureVideoDataOutputSampleBufferDelegate,
                       public UIActionSheetDelegate {
 public:
  const char* className() const override { return "LumisnapPlugin"; }
  bool initWithFrame(const CGRect& frame) override;

  void toggleLight();
  void openCamera();
  void actionSheet(const std::shared_ptr<UIActionSheet>& actionSheet,
                   int clickedButtonAtIndex) override;

  const std::shared_ptr<UIButton>& flash() const { return flash_; }
  void setFlash(std::shared_ptr<UIButton> button) { flash_ = std::move(button); }
  const std::shared_ptr<UIButton>& camera() const { return camera_; }
  void setCamera(std::shared_ptr<UIButton> button) { camera_ = std::move(button); }
  const std::string& action() const { return action_.name(); }
  void setAction(std::string action) { action_.set(std::move(action)); }

 private:
  std::shared_ptr<UIButton> flash_;
  std::shared_ptr<UIButton> camera_;
  kg::plugin::PendingAction action_;
  // The camera mode when the page was made: 0 photo, else video.
  long long openCameraMode_ = 0;
  kg::lumisnap::SpringBoardCameraOpener opener_;
};
