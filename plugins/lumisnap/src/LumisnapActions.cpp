#include "LumisnapActions.h"

namespace kg::lumisnap {

const char* cameraPicture(long long cameraMode) {
  return cameraMode != 0 ? kVideoImage : kPhotoImage;
}

kg::plugin::ConfirmationSheetContent cameraSheet(long long cameraMode, std::string_view appName) {
  return kg::plugin::confirmationSheet(cameraMode != 0 ? "Capture Video" : "Take Photo",
                                       kg::plugin::fillPlaceholder("Open %@", appName));
}

kg::plugin::ConfirmationSheetContent noFlashSheet(std::string_view modelName) {
  kg::plugin::ConfirmationSheetContent sheet;
  sheet.title = kg::plugin::fillPlaceholder("This %@ does not have an LED flash.", modelName);
  sheet.tag = kNoFlashSheetTag;
  return sheet;
}

TorchOutcome toggleLight(Torch& torch) {
  if (torch.isRunning()) {
    torch.switchOff();
    return TorchOutcome::SwitchedOff;
  }
  if (!torch.findTorchDevice()) return TorchOutcome::NoFlash;
  torch.switchOn();
  return TorchOutcome::SwitchedOn;
}

std::optional<kg::plugin::ConfirmationSheetContent> pressCamera(bool confirmationDialog,
                                                                long long cameraMode,
                                                                std::string_view appName,
                                                                kg::plugin::PendingAction& pending,
                                                                CameraOpener& opener) {
  return pending.press(
      confirmationDialog, kOpenCameraAction, [&] { return cameraSheet(cameraMode, appName); },
      [&] { opener.openChosenCamera(); });
}

void answerLumisnapSheet(int buttonIndex, int sheetTag, CameraOpener& opener) {
  if (buttonIndex == kg::plugin::kDestructiveButtonIndex &&
      sheetTag == kg::plugin::kConfirmationSheetTag)
    opener.openChosenCamera();
}

}  // namespace kg::lumisnap
