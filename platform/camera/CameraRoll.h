#pragma once
// The device's camera roll: pictures numbered IMG_0001.JPG and on in the
// DCIM folder, as the phone names them.
#include <KGCore/OutcomeOf.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace camera {

inline constexpr const char* kCameraRollFolder = "/private/var/mobile/Media/DCIM/100APPLE/";

// The device path the next picture takes: one past the highest number there.
std::string nextPhotoPath();

// The picture scaled to fill width x height pixels, as JPEG bytes; empty
// when it cannot be encoded.
std::vector<std::uint8_t> encodeJPEG(cairo_surface_t* picture, int width, int height);

// Draws the PNG file at the device path into width x height pixels and
// writes it as the next picture of the roll: its device path, or refused when
// it could not be read or written.
kg::OutcomeOf<std::string> savePhoto(const std::string& pngDevicePath, int width, int height);

}  // namespace camera
