#pragma once
// Action sheets and alerts as the phone draws them: over a dimmed screen, a
// panel with the title, then the buttons, the destructive one red.
#include <UIKit/UIView.h>
#include <cairo.h>

namespace kg::render {

// Whether the view is a sheet or an alert, drawn by the functions below.
bool isModalPanel(const UIView& view);
// Darkens everything drawn so far on the whole surface.
void dimScreen(cairo_t* cr);
// Draws the panel, its texts and its buttons in the panel's coordinates.
void drawModalPanel(cairo_t* cr, const UIView& panel);
// Whether drawModalPanel already drew this subview of the panel.
bool drawnByPanel(const UIView& panel, const UIView& subview);

}  // namespace kg::render
