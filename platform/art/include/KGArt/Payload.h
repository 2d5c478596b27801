#pragma once
#include <KGArt/Canvas.h>

#include <filesystem>
#include <string>

namespace kg::art {

// Where a device path lands inside the payload tree.
inline std::filesystem::path payloadPath(const std::filesystem::path& root,
                                         const std::string& devicePath) {
  return root / devicePath.substr(devicePath.find_first_not_of('/'));
}

inline void emit(const std::filesystem::path& root, const std::string& devicePath,
                 const Canvas& canvas) {
  writeIfChanged(payloadPath(root, devicePath), canvas.encodePNG());
}

// Draws `paint` at scale 1 as NAME.png and at scale 2 as NAME@2x.png, the
// device path given without the ".png".
template <class Paint>
void emitBothScales(const std::filesystem::path& root, const std::string& stem, double width,
                    double height, Paint&& paint) {
  for (double scale : {1.0, 2.0}) {
    Canvas canvas(width, height, scale);
    paint(canvas.cr());
    emit(root, stem + (scale == 1.0 ? ".png" : "@2x.png"), canvas);
  }
}

}  // namespace kg::art
