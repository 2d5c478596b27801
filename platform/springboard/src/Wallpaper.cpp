/*
 * Picks the picture by device idiom and puts it in a view that takes no touches, with or without a
 * picture.
 */
#include "Wallpaper.h"

#include <UIKit/UIColor.h>
#include <UIKit/UIDevice.h>
#include <UIKit/UIImage.h>
#include <UIKit/UIImageView.h>

#include <algorithm>

namespace kg::springboard {

std::shared_ptr<UIView> makeWallpaperView(CGSize size) {
  const bool pad = UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad;
  auto image = UIImage::imageWithContentsOfFile(pad ? kPadWallpaper : kPhoneWallpaper);
  auto view = kg::initWithFrame<UIImageView>(CGRectMake(0, 0, size.width, size.height));
  view->setUserInteractionEnabled(false);
  if (!image) {
    view->setBackgroundColor(UIColor::colorWithWhite(0.2, 1));
    return view;
  }
  view->setImage(image);
  if (pad) {
    // A centred square as long as the longer side covers the pad in both orientations: 768 by 1024
    // gives a side of 1024 at x = -128, y = 0.
    const double side = std::max(size.width, size.height);
    view->setFrame(CGRectMake((size.width - side) / 2, (size.height - side) / 2, side, side));
  }
  return view;
}

}  // namespace kg::springboard
