#include "LumisnapPlugin.h"

#include <PluginCommon/PageKit.h>
#include <PluginCommon/PluginSettings.h>
#include <PluginCommon/ThemeImages.h>
#include <UIKit/UIDevice.h>
#include <VitalsDevice/DeviceFunctions.h>

#include "CaptureTorch.h"

KG_REGISTER_CLASS(LumisnapPlugin);

bool LumisnapPlugin::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  kg::plugin::setUpPage(*this);
  const auto settings = kg::plugin::readPluginSettings();
  openCameraMode_ = kg::plugin::cameraModeSetting(*settings);
  const kg::plugin::ThemeFileImages images(kg::lumisnap::kLumisnapThemeFolder,
                                           kg::plugin::currentThemeSetting(*settings));
  auto flashImage = kg::plugin::loadImage(images.pathFor(kg::lumisnap::kTorchImage));
  auto cameraImage =
      kg::plugin::loadImage(images.pathFor(kg::lumisnap::cameraPicture(openCameraMode_)));
  auto self = sharedAs<LumisnapPlugin>();

  flash_ = kg::plugin::makeCustomButton(kg::lumisnap::kTorchTag,
                                        *kg::plugin::slotFrame(kg::lumisnap::kTorchSlot),
                                        flashImage, self, &LumisnapPlugin::toggleLight);
  flash_->setTitle(kg::lumisnap::kTorchTitle, UIControlStateNormal);
  flash_->setEnabled(kg::devinfo::isiPhone4());
  addSubview(flash_);

  camera_ = kg::plugin::makeCustomButton(kg::lumisnap::kCameraTag,
                                         *kg::plugin::slotFrame(kg::lumisnap::kCameraSlot),
                                         cameraImage, self, &LumisnapPlugin::openCamera);
  camera_->setTitle(kg::lumisnap::kCameraTitle, UIControlStateNormal);
  addSubview(camera_);
  return true;
}

void LumisnapPlugin::toggleLight() {
  kg::lumisnap::CaptureTorch torch(sharedAs<LumisnapPlugin>());
  if (kg::lumisnap::toggleLight(torch) != kg::lumisnap::TorchOutcome::NoFlash) return;
  kg::plugin::showConfirmationSheet(sharedAs<UIView>(), sharedAs<LumisnapPlugin>(),
                                    kg::lumisnap::noFlashSheet(UIDevice::currentDevice()->model()));
}

void LumisnapPlugin::openCamera() {
  const bool confirmationDialog = kg::plugin::confirmationDialogSetting();
  auto sheet =
      kg::lumisnap::pressCamera(confirmationDialog, openCameraMode_,
                                kg::plugin::cameraAppSetting().value_or(""), action_, opener_);
  if (sheet)
    kg::plugin::showConfirmationSheet(sharedAs<UIView>(), sharedAs<LumisnapPlugin>(), *sheet);
}

void LumisnapPlugin::actionSheet(const std::shared_ptr<UIActionSheet>& actionSheet,
                                 int clickedButtonAtIndex) {
  if (!actionSheet) return;
  kg::lumisnap::answerLumisnapSheet(clickedButtonAtIndex, actionSheet->tag(), opener_);
}
