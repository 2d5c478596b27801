#pragma once
// The shading and lettering that bars, buttons, cells, switches, keys and
// panels share: a top-to-bottom gradient and centred text with a shadow.
#include <KGUIKit/DrawingContext.h>
#include <UIKit/UIBezierPath.h>

namespace kg::ui {

void fillVerticalGradient(DrawingContext& context, const UIBezierPath& path, const CGRect& area,
                          const RGBA& top, const RGBA& bottom);
// Centred, wrapping text with a shadow one point up.
TextStyle panelTextStyle(double size, bool bold, const RGBA& color, const RGBA& shadow);

}  // namespace kg::ui
