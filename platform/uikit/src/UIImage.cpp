/*
 * Loads PNG images from files, memory or the main bundle as ARGB32 bitmaps, each with a scale that
 * turns pixels into points. imageNamed builds a bundle path for imageWithContentsOfFile, which on
 * a screen of scale 2 or more tries the "@2x" file first. Each try asks the cache of decoded
 * images before it opens the file. Files and memory share decodePNG, each with its own read
 * callback, and imageWithBitmap turns a failed decode into a null image.
 */
#include <Foundation/NSBundle.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/FileIdentity.h>
#include <KGDeviceFiles/SafeFile.h>
#include <UIKit/UIImage.h>
#include <UIKit/UIScreen.h>
#include <cairo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>

#include "DecodedImageCache.h"

namespace {

// The position where "@2x" goes (or is) in a path: before the extension of
// its last component.
std::size_t scaleSuffixPosition(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  // A dot in a folder name is no extension: for "a.b/icon" the position is the end of the path.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path.size();
  return dot;
}

bool hasDoubleScaleName(const std::string& path) {
  std::size_t at = scaleSuffixPosition(path);
  return at >= 3 && path.compare(at - 3, 3, "@2x") == 0;
}

std::string doubleScaleVariant(const std::string& path) {
  std::string variant = path;
  variant.insert(scaleSuffixPosition(path), "@2x");
  return variant;
}

// Decoded images are capped at 4096 x 4096 pixels (64 MB): a larger one would
// cost gigabytes and seconds at every opening, and loads as none, as a
// broken one does.
constexpr std::uint64_t kMaxImageSide = 4096;

// The width and height a PNG header (its first 24 bytes) gives.
std::optional<std::pair<std::uint64_t, std::uint64_t>> pngSize(const unsigned char* header) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // A PNG starts with 8 signature bytes and a 4-byte chunk length, so the chunk name is at 12, the
  // width at 16 and the height at 20.
  if (std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  auto big = [&](int at) {
    // The highest byte comes first: 0, 0, 2, 128 is 2 * 256 + 128 = 640. Widening before the shift
    // keeps a high byte out of an int's sign bit.
    return (std::uint64_t{header[at]} << 24) | (std::uint64_t{header[at + 1]} << 16) |
           (std::uint64_t{header[at + 2]} << 8) | header[at + 3];
  };
  return std::make_pair(big(16), big(20));
}

constexpr std::size_t kPngHeaderSize = 24;

// Cairo expects the whole length or an error, and read may return less, so it loops. An
// interrupted read is tried again; a file that ends early is an error.
cairo_status_t readFromFile(void* closure, unsigned char* data, unsigned int length) {
  int fd = *static_cast<int*>(closure);
  while (length > 0) {
    ssize_t got = ::read(fd, data, length);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return CAIRO_STATUS_READ_ERROR;
    data += got;
    length -= static_cast<unsigned int>(got);
  }
  return CAIRO_STATUS_SUCCESS;
}

// The part still to be read, shrinking with each callback. It does not own the bytes, which must
// outlive the decoding.
struct Bytes {
  std::span<const std::uint8_t> rest;
};

cairo_status_t readFromBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<Bytes*>(closure);
  if (bytes->rest.size() < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, bytes->rest.data(), length);
  bytes->rest = bytes->rest.subspan(length);
  return CAIRO_STATUS_SUCCESS;
}

// Decodes from `read`, refusing first an image whose header is too large.
std::shared_ptr<kg::ui::Bitmap> decodePNG(const unsigned char* header, cairo_read_func_t read,
                                          void* closure) {
  auto size = header ? pngSize(header) : std::nullopt;
  // Refused before cairo allocates any pixels; a side of exactly 4096 is still allowed. Without a
  // readable header the decision is left to cairo's decoder.
  if (size && (size->first > kMaxImageSide || size->second > kMaxImageSide)) {
    std::string side = std::to_string(kMaxImageSide);
    NSLog("An image of %@ x %@ pixels is more than the %@ x %@ an image may have; it loads as none",
          std::to_string(size->first), std::to_string(size->second), side, side);
    return nullptr;
  }
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(read, closure);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return nullptr;
  }
  int width = cairo_image_surface_get_width(png);
  int height = cairo_image_surface_get_height(png);
  // Redraw into ARGB32 so that every image has the same layout.
  cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(argb);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Drawing must be finished before the pixels are read directly from memory.
  cairo_surface_flush(argb);
  auto bitmap = std::make_shared<kg::ui::Bitmap>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->stride = cairo_image_surface_get_stride(argb);
  const unsigned char* data = cairo_image_surface_get_data(argb);
  if (data) {
    // Copied because the surface's own memory goes when it is destroyed below. Rows are cairo's
    // stride apart, which need not be worked out from the width.
    bitmap->data.assign(data, data + static_cast<std::size_t>(bitmap->stride) * height);
  }
  bool ok = cairo_surface_status(argb) == CAIRO_STATUS_SUCCESS && data && width > 0 && height > 0;
  cairo_surface_destroy(argb);
  cairo_surface_destroy(png);
  return ok ? bitmap : nullptr;
}

std::shared_ptr<kg::ui::Bitmap> decodePNGFile(int fd) {
  unsigned char header[kPngHeaderSize];
  // pread leaves the file position alone, so readFromFile still starts at the first byte.
  bool complete = ::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
  return decodePNG(complete ? header : nullptr, readFromFile, &fd);
}

std::shared_ptr<UIImage> loadImageFile(const std::string& devicePath) {
  // The scale comes from the file name alone, not from the pixels.
  const double scale = hasDoubleScaleName(devicePath) ? 2 : 1;
  if (auto kept = kg::ui::keptDecodedImage(devicePath)) {
    return UIImage::imageWithBitmap(std::move(kept), scale);
  }
  // Taken before the file is opened, so it is never later than the reading it is passed along
  // with.
  const timespec start = kg::readStartTime();
  kg::files::UniqueFd file(kg::files::openRegularFile(devicePath));
  if (!file) return nullptr;
  return UIImage::imageWithBitmap(
      kg::ui::sharedDecodedImage(devicePath, start, file.get(), decodePNGFile), scale);
}

}  // namespace

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(std::string_view devicePath) {
  std::string path(devicePath);
  if (path.empty()) return nullptr;
  std::string chosen = path;
  std::shared_ptr<UIImage> image;
  if (!hasDoubleScaleName(path) && UIScreen::mainScreen()->scale() >= 2) {
    chosen = doubleScaleVariant(path);
    image = loadImageFile(chosen);
  }
  // Reached when no variant was tried and also when the variant was missing or could not be
  // decoded.
  if (!image) {
    chosen = path;
    image = loadImageFile(chosen);
  }
  // Records the file really used, so it may hold "@2x" where the caller's path did not.
  if (image) image->filePath_ = chosen;
  return image;
}

std::shared_ptr<UIImage> UIImage::imageWithData(std::span<const std::uint8_t> data) {
  Bytes bytes{data};
  // pngSize reads 24 bytes unchecked, so shorter data passes no header.
  auto bitmap =
      decodePNG(data.size() >= kPngHeaderSize ? data.data() : nullptr, readFromBytes, &bytes);
  return imageWithBitmap(std::move(bitmap), 1);
}

std::shared_ptr<UIImage> UIImage::imageNamed(std::string_view name) {
  if (name.empty()) return nullptr;
  std::string file(name);
  // No extension in the last component: "icon" becomes "icon.png", while "icon.jpg" stays.
  if (scaleSuffixPosition(file) == file.size()) file += ".png";
  std::string folder = NSBundle::mainBundle()->resourcePath();
  return imageWithContentsOfFile(file.front() == '/' ? folder + file : folder + "/" + file);
}

std::shared_ptr<UIImage> UIImage::imageWithBitmap(std::shared_ptr<const kg::ui::Bitmap> bitmap,
                                                  double scale) {
  // Written as !(scale > 0) so that NaN is refused too.
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 || !(scale > 0)) return nullptr;
  auto image = std::make_shared<UIImage>();
  image->bitmap_ = std::move(bitmap);
  image->scale_ = scale;
  return image;
}

CGSize UIImage::size() const {
  if (!bitmap_) return CGSizeZero;
  // 640 pixels at scale 2 are 320 points.
  return {bitmap_->width / scale_, bitmap_->height / scale_};
}

const kg::ui::Bitmap& UIImage::bitmap() const {
  // Gives an image without a bitmap something valid to refer to.
  static const kg::ui::Bitmap empty;
  return bitmap_ ? *bitmap_ : empty;
}

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(const UIEdgeInsets& capInsets) const {
  // The copy shares the bitmap, so only the settings are duplicated.
  auto image = std::make_shared<UIImage>(*this);
  image->capInsets_ = capInsets;
  image->resizable_ = true;
  return image;
}
