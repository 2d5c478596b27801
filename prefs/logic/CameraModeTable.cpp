#include "logic/CameraModeTable.h"

#include <Shared/Keys.h>

namespace kg::prefs {

std::string cameraModeTitle(int row) {
  switch (row) {
    case 0:
      return "Photo";
    case 1:
      return "Video";
    default:
      return "";
  }
}

bool cameraModeChecked(const plist::Dictionary& settings, int row) {
  const plist::Value* mode = plist::valueForKey(settings, shared::kKestrelgateCameraMode);
  return (mode ? mode->intValue() : 0) == row;
}

bool cameraModeNeedsDefault(const plist::Dictionary& settings) {
  return plist::valueForKey(settings, shared::kKestrelgateCameraMode) == nullptr;
}

}  // namespace kg::prefs
