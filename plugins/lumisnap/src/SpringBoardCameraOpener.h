#pragma once
// Opens the program named by kKestrelgateCameraBundle as if chosen in the
// program switcher, through SpringBoard's SBApplicationController and
// SBUIController, looked up by name.
#include "LumisnapActions.h"

namespace kg::lumisnap {

class SpringBoardCameraOpener : public CameraOpener {
 public:
  void openChosenCamera() override;
};

}  // namespace kg::lumisnap
