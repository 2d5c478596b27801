/*
 * Holds the looks of the shipped themes and renders their button images for a plugin. A ThemeLook
 * pairs descriptive entries with functions that draw a button and a backdrop; writeThemeButtons
 * walks the themes and, for each image the caller lists, passes the theme's drawButton to
 * emitBothScales. Both button painters set a source just before calling paintGlyph, since that
 * source becomes the pictogram's colour. plistText turns key and value pairs into property list
 * text.
 */
#include <KGArt/Glyphs.h>
#include <KGArt/Payload.h>
#include <KGArt/ThemeLooks.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kg::art {
namespace {

// Leaves a top-to-bottom gradient as the current source. y0 and y1 are in the caller's
// coordinates, and one alpha serves both ends.
void linear(cairo_t* cr, double y0, double y1, double r0, double g0, double b0, double r1,
            double g1, double b1, double alpha = 1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, r0, g0, b0, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, r1, g1, b1, alpha);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// "Default": dark glossy tiles with white pictograms; a lit tile and a green
// lamp mean on, a grey pictogram and a dark lamp mean off.
void drawDefaultButton(cairo_t* cr, Glyph glyph, ButtonState state) {
  // The tile covers 4 to 56 across and 1 to 53 down, so its centre is (30, 27); the shadow reaches
  // 54.5.
  const double x = 4, y = 1, w = 52, h = 52;
  roundedRect(cr, x, y + 1.5, w, h, 11);  // drop shadow
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  roundedRect(cr, x, y, w, h, 11);
  if (state == ButtonState::On) {
    linear(cr, y, y + h, 0.27, 0.66, 0.95, 0.07, 0.36, 0.68);
  } else if (state == ButtonState::Off) {
    linear(cr, y, y + h, 0.25, 0.26, 0.28, 0.13, 0.14, 0.15);
  } else {
    linear(cr, y, y + h, 0.33, 0.35, 0.39, 0.12, 0.13, 0.15);
  }
  // Keeps the outline so that the border below follows the same path.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Gloss on the upper half.
  roundedRect(cr, x + 1.5, y + 1.5, w - 3, h / 2 - 2, 9.5);
  cairo_set_source_rgba(cr, 1, 1, 1, state == ButtonState::Off ? 0.06 : 0.14);
  cairo_fill(cr);

  // Chooses the pictogram's colour, as paintGlyph paints with the current source. It has to come
  // after the gloss, which sets a source of its own.
  if (state == ButtonState::Off) {
    cairo_set_source_rgb(cr, 0.52, 0.54, 0.57);
  } else {
    linear(cr, 10, 42, 1, 1, 1, 0.86, 0.9, 0.95);
  }
  // A plain button has no lamp, so its glyph is centred at y = 27 with size 30. The others move up
  // to 24 at size 27, covering 10.5 to 37.5 and staying clear of the lamp at 45.
  const double glyphY = state == ButtonState::Plain ? y + h / 2 : y + h / 2 - 3;
  paintGlyph(cr, glyph, 30, glyphY, state == ButtonState::Plain ? 30 : 27);

  if (state != ButtonState::Plain) {
    // Centred below the glyph: 21 to 39 across and 45 to 49 down.
    roundedRect(cr, 21, y + h - 8, 18, 4, 2);
    if (state == ButtonState::On) {
      cairo_set_source_rgb(cr, 0.45, 1.0, 0.45);
    } else {
      cairo_set_source_rgb(cr, 0.07, 0.07, 0.08);
    }
    cairo_fill(cr);
  }
}

// "Frost": round frosted-glass buttons with navy pictograms; on is a vivid
// blue disc with a white pictogram and a halo, off a flat pale disc.
void drawFrostButton(cairo_t* cr, Glyph glyph, ButtonState state) {
  const double cx = 30, cy = 28, r = 24;
  if (state == ButtonState::On) {
    // Painted before the disc, which covers its inner part. The fade runs from radius 22 to 28 and
    // the disc ends at 24, so only the outer part of the glow shows.
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, r - 2, cx, cy, r + 4);
    cairo_pattern_add_color_stop_rgba(halo, 0, 0.3, 0.75, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(halo, 1, 0.3, 0.75, 1, 0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, cx, cy, r + 4, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
  }
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  if (state == ButtonState::On) {
    linear(cr, cy - r, cy + r, 0.42, 0.82, 1.0, 0.05, 0.42, 0.85);
  } else if (state == ButtonState::Off) {
    linear(cr, cy - r, cy + r, 0.84, 0.85, 0.87, 0.66, 0.68, 0.71);
  } else {
    linear(cr, cy - r, cy + r, 0.97, 0.99, 1.0, 0.76, 0.85, 0.94);
  }
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  if (state == ButtonState::Off) {
    cairo_set_source_rgb(cr, 0.55, 0.57, 0.6);
  } else {
    cairo_set_source_rgb(cr, 0.42, 0.58, 0.75);
  }
  cairo_stroke(cr);
  // A frosted highlight across the top.
  cairo_save(cr);
  // Squashes a circle into an ellipse 36 wide and 18 high, from y = 7 to 25. The path survives the
  // restore, so the fill needs no scaling.
  cairo_translate(cr, cx, cy - r / 2);
  cairo_scale(cr, 1, 0.5);
  cairo_arc(cr, 0, 0, r * 0.75, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, state == ButtonState::On ? 0.3 : 0.5);
  cairo_fill(cr);

  if (state == ButtonState::On) {
    cairo_set_source_rgb(cr, 1, 1, 1);
  } else if (state == ButtonState::Off) {
    cairo_set_source_rgb(cr, 0.5, 0.53, 0.57);
  } else {
    cairo_set_source_rgb(cr, 0.12, 0.24, 0.4);
  }
  paintGlyph(cr, glyph, cx, cy, 26);
  // Drawn last so that it crosses over the pictogram, from (16, 42) to (44, 14).
  if (state == ButtonState::Off) {
    // A slash across an off pictogram.
    cairo_move_to(cr, cx - 14, cy + 14);
    cairo_line_to(cr, cx + 14, cy - 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgb(cr, 0.72, 0.2, 0.2);
    cairo_stroke(cr);
  }
}

}  // namespace

// Entries keep the order given, and all values are written as strings. Keys and values go in
// verbatim, so they must already be valid XML text.
std::string plistText(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : entries) {
    text += "\t<key>" + key + "</key>\n\t<string>" + value + "</string>\n";
  }
  return text + "</dict>\n</plist>\n";
}

const std::vector<ThemeLook>& shippedThemes() {
  // Built on the first call and kept for the life of the program, so callers may hold on to the
  // reference.
  static const std::vector<ThemeLook> themes = {
      {"Default",
       {{"Theme", "Default"},
        {"Author", "Thornbeck"},
        {"Description", "Dark glossy tiles with white pictograms, the standard look."},
        {"Website", "Copyright \xC2\xA9 Thornbeck. All rights reserved."}},
       drawDefaultButton,
       [](cairo_t* cr, double w, double h) {
         roundedRect(cr, 0, 0, w, h, 6);
         // Alpha 0.92 leaves this backdrop slightly see-through; the one for Frost uses the
         // default of 1 and is opaque.
         linear(cr, 0, h, 0.16, 0.17, 0.19, 0.05, 0.05, 0.06, 0.92);
         cairo_fill(cr);
       }},
      {"Frost",
       {{"Theme", "Frost"},
        {"Author", "Ilse Marrow"},
        {"Description", "Round frosted-glass buttons that glow blue when on."},
        {"Website", "frost-themes.example"},
        {"Email", "ilse@frost-themes.example"}},
       drawFrostButton,
       [](cairo_t* cr, double w, double h) {
         roundedRect(cr, 0, 0, w, h, 6);
         linear(cr, 0, h, 0.86, 0.93, 0.99, 0.6, 0.74, 0.88);
         cairo_fill(cr);
       }},
  };
  return themes;
}

// themesFolder must end in a slash, because the title is appended directly, while pluginFolder
// takes none. The title thus doubles as a folder name.
void writeThemeButtons(const std::filesystem::path& root, const std::string& themesFolder,
                       const std::string& pluginFolder, std::span<const ButtonImage> images) {
  for (const ThemeLook& theme : shippedThemes()) {
    const std::string folder = themesFolder + theme.title + "/" + pluginFolder + "/";
    for (const ButtonImage& image : images) {
      // The name carries no scale or extension; only the path stem is put together here.
      emitBothScales(root, folder + image.name, kButtonWidth, kButtonHeight,
                     [&](cairo_t* cr) { theme.drawButton(cr, image.glyph, image.state); });
    }
  }
}

}  // namespace kg::art
