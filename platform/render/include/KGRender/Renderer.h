#pragma once
// Draws a view tree to PNG or JPEG. The view is drawn at the origin whatever its
// frame's position; a window is drawn as the whole screen, with the action
// sheets and alerts it presents over a dimmed screen. Hidden views and those
// with alpha 0 are skipped.
#include <KGCore/Outcome.h>

#include <cstdint>
#include <string>
#include <vector>

class UIView;

namespace kg::render {

// PNG bytes of the view at `scale` pixels per point (1 or 2; any positive
// value works). Empty when the scale is not positive, the view is empty, or
// the picture would be more than 32767 pixels across.
std::vector<std::uint8_t> renderPNG(const UIView& view, double scale);
// The same picture as JPEG (quality 90, no alpha).
std::vector<std::uint8_t> renderJPEG(const UIView& view, double scale);

// The texts the view's tree cannot show whole where it draws them: shortened
// with an ellipsis, lines left out, or a single line running past its box.
std::vector<std::string> textsCutShort(const UIView& view);

// Writes the PNG to a file of the host (not a device path); refused when
// nothing could be drawn or written.
kg::Outcome writePNG(const UIView& view, const std::string& hostFilePath, double scale);
// PNG for a name ending in ".png", JPEG for ".jpg" or ".jpeg" (in any case);
// a name of another ending is refused.
kg::Outcome writePicture(const UIView& view, const std::string& hostFilePath, double scale);

}  // namespace kg::render
