#pragma once
// A page's image from its downloaded bytes: PNG as UIImage reads it, and
// baseline or progressive JPEG, under the same 4096-pixel side cap. Nothing
// for other formats or broken bytes.
#include <UIKit/UIImage.h>

#include <cstdint>
#include <memory>
#include <span>

namespace kg::ui {
std::shared_ptr<UIImage> webImageFromData(std::span<const std::uint8_t> data);
}
