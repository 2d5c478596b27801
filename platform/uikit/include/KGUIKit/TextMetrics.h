#pragma once
// Text widths without a drawing context, for laying views out.
#include <string>

namespace kg::ui {

// The width of the text set on one line in the system font, as the renderer
// sets it (unkerned).
double systemFontTextWidth(const std::string& text, double pointSize, bool bold);

}  // namespace kg::ui
