#pragma once
// Pictograms, each drawn in a 100 x 100 box.
#include <cairo.h>

namespace kg::art {

enum class Glyph {
  Lock,
  Respring,
  SafeMode,
  Reboot,
  TurnOff,
  Airplane,
  Data,
  Bluetooth,
  Location,
  WiFi,
  Phone,
  Flash,
  Photo,
  Video,
  Pulse,
  Bird,
  Megaphone,
  Package,
  Person,
  AppGrid,
};

// Paints the glyph centred at (cx, cy), `size` points across, with the
// current source of `cr` (a colour or a gradient).
void paintGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double size);

}  // namespace kg::art
