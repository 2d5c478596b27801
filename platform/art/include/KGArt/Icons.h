#pragma once
// Icons: a rounded tile with a gradient and a gloss, and a white pictogram.
#include <KGArt/Glyphs.h>
#include <cairo.h>

#include <filesystem>
#include <string>

namespace kg::art {

struct Icon {
  Glyph glyph;
  double top[3];
  double bottom[3];
};

void drawIcon(cairo_t* cr, double size, const Icon& icon);
// A 29-point icon at scales 1 and 2: STEM.png and STEM@2x.png.
void writeIcon(const std::filesystem::path& payloadRoot, const std::string& stem, const Icon& icon);

// A vertical gradient from one colour to another as the source of `cr`.
void verticalGradient(cairo_t* cr, double y0, double y1, double r0, double g0, double b0, double a0,
                      double r1, double g1, double b1, double a1);
// Centred text in Nimbus Sans across `width`, its top at y.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double width, double points,
              bool bold);

}  // namespace kg::art
