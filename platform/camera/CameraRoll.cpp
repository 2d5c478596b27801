/*
 * Turns a PNG on the device into the next numbered JPEG of the camera roll. savePhoto() reads the
 * whole file into memory, lets cairo decode it from there, has encodeJPEG() scale and compress it,
 * and only then picks a name and writes. A picture that cannot be read, decoded or encoded
 * therefore leaves the roll untouched. No counter is kept: the next number comes from the folder's
 * listing each time.
 */
#include "CameraRoll.h"

#include <Foundation/NSFileManager.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGRender/Jpeg.h>

#include <cstdio>
#include <memory>

namespace camera {
namespace {

constexpr int kQuality = 90;

// IMG_0001.JPG gives 1; any other name 0.
int photoNumber(const std::string& name) {
  // 12 is "IMG_", four digits and ".JPG". 0 can stand for "not a photo" because numbering starts
  // at 1.
  if (name.size() != 12 || !name.starts_with("IMG_") || !name.ends_with(".JPG")) return 0;
  int number = 0;
  for (char c : name.substr(4, 4)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// Refers to the bytes without owning them, so they must outlive the decoding.
struct PngSource {
  const std::vector<std::uint8_t>& bytes;
  size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
  auto* source = static_cast<PngSource*>(closure);
  // Cairo wants exactly length bytes or an error, so a truncated file fails here. at never passes
  // the size, so the subtraction cannot wrap.
  if (source->bytes.size() - source->at < length) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(source->bytes.begin() + static_cast<long>(source->at), length, data);
  source->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Gaps are not filled: with 0001 and 0003 present the next is IMG_0004.JPG. An empty folder gives
// IMG_0001.JPG.
std::string nextPhotoPath() {
  int highest = 0;
  for (const auto& name :
       NSFileManager::defaultManager().contentsOfDirectoryAtPath(kCameraRollFolder)) {
    highest = std::max(highest, photoNumber(name));
  }
  char name[32];
  std::snprintf(name, sizeof name, "IMG_%04d.JPG", highest + 1);
  return std::string(kCameraRollFolder) + name;
}

std::vector<std::uint8_t> encodeJPEG(cairo_surface_t* picture, int width, int height) {
  Surface canvas(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(canvas.get()) != CAIRO_STATUS_SUCCESS) return {};
  cairo_t* cr = cairo_create(canvas.get());
  // Each axis has its own factor, so a picture of other proportions is stretched, not cropped.
  cairo_scale(cr, width / static_cast<double>(cairo_image_surface_get_width(picture)),
              height / static_cast<double>(cairo_image_surface_get_height(picture)));
  cairo_set_source_surface(cr, picture, 0, 0);
  // The filter belongs to the source pattern, so it has to be set after the source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Cairo requires a flush before the pixels are read directly.
  cairo_surface_flush(canvas.get());

  return kg::render::encodeJPEG(cairo_image_surface_get_data(canvas.get()), width, height,
                                cairo_image_surface_get_stride(canvas.get()), kQuality);
}

kg::OutcomeOf<std::string> savePhoto(const std::string& pngDevicePath, int width, int height) {
  auto png = kg::readFileBytes(pngDevicePath);
  if (!png) {
    return kg::Outcome::refused("the viewfinder's picture " + pngDevicePath + " cannot be read");
  }
  PngSource source{*png};
  Surface picture(cairo_image_surface_create_from_png_stream(readPng, &source));
  // Cairo reports a failed decode through the surface's status, not a null pointer.
  if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) {
    return kg::Outcome::refused("the viewfinder's picture " + pngDevicePath + " is no PNG");
  }
  auto jpeg = encodeJPEG(picture.get(), width, height);
  if (jpeg.empty()) return kg::Outcome::refused("the picture cannot be encoded");
  auto& fm = NSFileManager::defaultManager();
  std::string path = nextPhotoPath();
  if (!fm.createDirectoryAtPath(kCameraRollFolder, true, nullptr) ||
      !kg::writeFileAtomically(path, jpeg)) {
    return kg::Outcome::refused("the camera roll cannot be written");
  }
  return path;
}

}  // namespace camera
