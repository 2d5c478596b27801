#pragma once
// The Lumisnap page's own logic: the torch's on and off, the camera button's
// picture and sheet from the camera mode, and when the chosen camera program
// is opened. The capture calls and the opening are behind Torch and
// CameraOpener.
#include <PluginCommon/Confirmation.h>
#include <PluginCommon/PendingAction.h>

#include <optional>
#include <string_view>

#include "LumisnapImages.h"

namespace kg::lumisnap {

inline constexpr int kTorchTag = 0;
inline constexpr int kTorchSlot = 2;
inline constexpr const char* kTorchTitle = "Torch";
inline constexpr int kCameraTag = 1;
inline constexpr int kCameraSlot = 4;
inline constexpr const char* kCameraTitle = "Camera";
inline constexpr const char* kOpenCameraAction = "opencamera";
// The no-flash notice's tag, which keeps its answer from opening the camera.
inline constexpr int kNoFlashSheetTag = 911;

// 0 is photo; any other mode is video.
const char* cameraPicture(long long cameraMode);

kg::plugin::ConfirmationSheetContent cameraSheet(long long cameraMode, std::string_view appName);
// "This iPhone does not have an LED flash.", with "Dismiss" alone.
kg::plugin::ConfirmationSheetContent noFlashSheet(std::string_view modelName);

// The LED through a capture session; the session is shared by every page.
class Torch {
 public:
  virtual ~Torch() = default;
  virtual bool isRunning() = 0;
  // Stops the session, unlocks the device and forgets all three.
  virtual void switchOff() = 0;
  // Takes the first capture device and keeps it when it has a torch.
  virtual bool findTorchDevice() = 0;
  // Runs a new session on the kept device with its torch on.
  virtual void switchOn() = 0;
};

enum class TorchOutcome { SwitchedOff, SwitchedOn, NoFlash };

TorchOutcome toggleLight(Torch& torch);

// Opens the chosen camera program; an identifier SpringBoard does not know
// opens nothing.
class CameraOpener {
 public:
  virtual ~CameraOpener() = default;
  virtual void openChosenCamera() = 0;
};

// A press of the camera button: at once with confirmation off, else the
// sheet to show (and `pending` becomes "opencamera").
std::optional<kg::plugin::ConfirmationSheetContent> pressCamera(bool confirmationDialog,
                                                                long long cameraMode,
                                                                std::string_view appName,
                                                                kg::plugin::PendingAction& pending,
                                                                CameraOpener& opener);

// Either sheet's answer: only the destructive button of a sheet tagged 0 opens.
void answerLumisnapSheet(int buttonIndex, int sheetTag, CameraOpener& opener);

}  // namespace kg::lumisnap
