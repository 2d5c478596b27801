#pragma once
// The wallpaper under the home and lock screens.
#include <KGSpringBoard/Pictures.h>
#include <UIKit/UIView.h>

#include <memory>

namespace kg::springboard {

// The wallpaper filling a screen of that size, centred; grey when its
// picture is missing.
std::shared_ptr<UIView> makeWallpaperView(CGSize size);

}  // namespace kg::springboard
