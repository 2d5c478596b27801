#include <OrientationMath.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kg::devinfo;

TEST(OrientationMath, TextsAndClasses) {
  const char* texts[] = {"Unknown",        "Portrait",        "Portrait Upside Down",
                         "Landscape Left", "Landscape Right", "Face Up",
                         "Face Down"};
  for (int o = 0; o <= 6; ++o) EXPECT_EQ(orientationText(o), texts[o]) << o;
  EXPECT_FALSE(orientationText(7));
  EXPECT_FALSE(orientationText(-1));

  for (int o = -1; o <= 7; ++o) {
    EXPECT_EQ(isLandscapeOrientation(o), o == 3 || o == 4) << o;
    EXPECT_EQ(isPortraitOrientation(o), o == 1 || o == 2) << o;
  }
}

TEST(OrientationMath, AngleOfAGravitySample) {
  constexpr float pi = std::numbers::pi_v<float>;
  // Upright: gravity along −y.
  EXPECT_NEAR(angleFromSample(0, -1), 0, 1e-6);
  EXPECT_NEAR(angleFromSample(0, 1), pi, 1e-6);
  EXPECT_NEAR(angleFromSample(1, 0), pi / 2, 1e-6);
  EXPECT_NEAR(angleFromSample(-1, 0.5f), pi / 2 - std::atan2(-0.5f, -1.0f), 1e-6);
  // y = 0 is negated to −0, which puts the left side at 3π/2 rather than −π/2.
  EXPECT_NEAR(angleFromSample(-1, 0), 3 * pi / 2, 1e-6);
}

// The remainder keeps the dividend's sign, so only results above π are
// folded; those below −π stay as they are.
TEST(OrientationMath, RelativeAngleRemainderRule) {
  constexpr double pi = std::numbers::pi;
  const struct {
    float angle;
    int orientation;
    double expected;
  } cases[] = {
      {3.2f, 1, 3.2f - 2 * pi}, {3.2f, 0, 3.2f - 2 * pi},  {3.2f, 5, 3.2f - 2 * pi},
      {3.0f, 1, 3.0},           {float(pi), 2, 0},         {0, 2, -pi},
      {0, 3, pi / 2},           {0, 4, -pi / 2},           {7.0f, 1, 7.0f - 2 * pi},
      {-4.0f, 1, -4.0},         {-4.0f, 4, -4.0 - pi / 2}, {-7.0f, 1, -7.0f + 2 * pi},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(angleRelativeToOrientation(c.angle, c.orientation), c.expected, 1e-5)
        << c.angle << " from " << c.orientation;
  }
}
