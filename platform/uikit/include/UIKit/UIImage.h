#pragma once
// Images decoded from PNG files. An image's size is in points: its pixel size
// divided by its scale. A file whose name ends in "@2x" (before the
// extension) has scale 2.
#include <Foundation/NSObject.h>
#include <UIKit/UIGeometry.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kg::ui {
// Pixels in cairo's ARGB32 layout: premultiplied alpha, one native-endian
// 32-bit word per pixel, rows `stride` bytes apart.
struct Bitmap {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::vector<std::uint8_t> data;
};
}  // namespace kg::ui

class UIImage : public NSObject {
 public:
  // The PNG file at a device path. On a screen of scale 2 the "@2x" variant
  // of the file ("/a/b@2x.png" for "/a/b.png") is read instead when it
  // exists. Nothing when the file is missing or is no readable PNG.
  static std::shared_ptr<UIImage> imageWithContentsOfFile(std::string_view devicePath);
  // A PNG image held in memory (a download), at scale 1, under the same size
  // limit as files. Nothing for bytes that are no readable PNG.
  static std::shared_ptr<UIImage> imageWithData(std::span<const std::uint8_t> data);
  // A file of the main bundle's resources; ".png" is added to a name without
  // an extension, and the "@2x" rule applies. Nothing when there is none.
  static std::shared_ptr<UIImage> imageNamed(std::string_view name);
  // An image from pixels (for images drawn in code); nothing for an empty
  // bitmap or a scale that is not positive.
  static std::shared_ptr<UIImage> imageWithBitmap(std::shared_ptr<const kg::ui::Bitmap> bitmap,
                                                  double scale);

  CGSize size() const;
  double scale() const { return scale_; }

  // A copy that stretches between the caps when drawn larger than its size.
  std::shared_ptr<UIImage> resizableImageWithCapInsets(const UIEdgeInsets& capInsets) const;
  // UIEdgeInsetsZero for an image that is not resizable.
  const UIEdgeInsets& capInsets() const { return capInsets_; }
  bool isResizable() const { return resizable_; }

  // The device path of the file that was read (the "@2x" variant when that was
  // chosen); empty for an image made from pixels.
  const std::string& filePath() const { return filePath_; }
  // Empty for an image that was made without pixels.
  const kg::ui::Bitmap& bitmap() const;

 private:
  std::shared_ptr<const kg::ui::Bitmap> bitmap_;
  double scale_ = 1;
  UIEdgeInsets capInsets_;
  bool resizable_ = false;
  std::string filePath_;
};
