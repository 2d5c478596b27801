#pragma once
// What each view class draws of its own: text, images, dots, spinners.
#include <UIKit/UILabel.h>
#include <UIKit/UIView.h>
#include <cairo.h>

#include <string>

#include "Paint.h"

namespace kg::render {

// Draws the view's own content in its coordinates (0, 0 at its top left).
void drawOwnContent(cairo_t* cr, const UIView& view);

// The text style a label asks for.
TextStyle labelStyle(const UILabel& label);

}  // namespace kg::render
