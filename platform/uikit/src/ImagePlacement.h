#pragma once
// Where an image goes in a frame, for image views and buttons.
#include <UIKit/UIImageView.h>

#include <algorithm>

namespace kg::ui {

// The rectangle an image of `size` takes in `frame` under a content mode.
inline CGRect placeImage(const CGSize& size, const CGRect& frame, UIViewContentMode mode) {
  const double fw = frame.size.width, fh = frame.size.height;
  if (size.width <= 0 || size.height <= 0) return frame;
  double w = size.width, h = size.height;
  switch (mode) {
    case UIViewContentModeScaleAspectFit:
    case UIViewContentModeScaleAspectFill: {
      const double kx = fw / size.width, ky = fh / size.height;
      const double k =
          mode == UIViewContentModeScaleAspectFit ? std::min(kx, ky) : std::max(kx, ky);
      w = size.width * k;
      h = size.height * k;
      break;
    }
    case UIViewContentModeCenter:
      break;
    case UIViewContentModeTopLeft:
      return {frame.origin, size};
    default:
      return frame;
  }
  return {{frame.origin.x + (fw - w) / 2, frame.origin.y + (fh - h) / 2}, {w, h}};
}

}  // namespace kg::ui
