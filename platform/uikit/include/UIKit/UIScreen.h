#pragma once
// The device's screen, from the device's profile, read anew at each query.
#include <Foundation/NSObject.h>
#include <UIKit/UIGeometry.h>

#include <memory>

class UIScreen : public NSObject {
 public:
  static std::shared_ptr<UIScreen> mainScreen();

  // (0, 0, width, height) in points, portrait.
  CGRect bounds() const;
  // The bounds less the 20-point status bar at the top.
  CGRect applicationFrame() const;
  // Pixels per point: 1, or 2 on a Retina screen.
  double scale() const;
};
