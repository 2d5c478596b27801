#include "OrientationMath.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kg::devinfo {

namespace {

constexpr std::array<const char*, 7> kOrientationTexts = {
    "Unknown", "Portrait", "Portrait Upside Down", "Landscape Left", "Landscape Right",
    "Face Up", "Face Down"};

double referenceAngle(int orientation) {
  switch (orientation) {
    case 2:
      return std::numbers::pi;
    case 3:
      return -std::numbers::pi / 2;
    case 4:
      return std::numbers::pi / 2;
    default:
      return 0;
  }
}

}  // namespace

std::optional<std::string> orientationText(int orientation) {
  if (orientation < 0 || orientation >= static_cast<int>(kOrientationTexts.size())) return {};
  return kOrientationTexts[orientation];
}

bool isLandscapeOrientation(int orientation) {
  return orientation == 3 || orientation == 4;
}

bool isPortraitOrientation(int orientation) {
  return orientation == 1 || orientation == 2;
}

float angleFromSample(float x, float y) {
  return static_cast<float>(std::numbers::pi / 2 - std::atan2(-y, x));
}

float angleRelativeToOrientation(float angle, int orientation) {
  constexpr double kFullTurn = 2 * std::numbers::pi;
  double d = std::fmod(static_cast<double>(angle) - referenceAngle(orientation), kFullTurn);
  if (d > std::numbers::pi) d -= kFullTurn;
  return static_cast<float>(d);
}

}  // namespace kg::devinfo
