/*
 * Writes complete theme folders into the payload: a theme.plist, a preview picture and the button
 * images. writeThemes takes the themes from themes() and the images from themeImages(), and draws
 * every combination of the two. A theme's look sits in two functions, one for a button in a given
 * state and one for the preview's backdrop, so the writing code knows nothing of particular
 * styles. The painters use fixed coordinates that fit the button size set here.
 */
#include "Themes.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Glyphs.h"
#include "Payload.h"

namespace kg::art {
namespace {

// Ends in a slash because theme titles are appended directly.
const std::string kThemesFolder = "/Library/Application Support/Kestrelgate Pro/Themes/";
// The painters below do not read these sizes. Their numbers assume a 60 by 56 box, in which the
// Frost halo just touches the top and bottom, so a change here means changing them as well.
constexpr double kButtonWidth = 60;
constexpr double kButtonHeight = 56;

// Plain is for buttons without an on or off look: they get no lamp, halo or slash.
enum class State { Plain, On, Off };

// One button picture, the same for all themes. Folder and name join into the path below the theme,
// for instance Comm/wifi_on.
struct ThemeImage {
  const char* folder;
  const char* name;  // without ".png"
  Glyph glyph;
  State state;
};

// A new row here is enough to have that picture drawn in each theme. The on and off rows of a
// switch share a glyph and differ only in state; phone_on is drawn Plain and has no off row.
const std::vector<ThemeImage>& themeImages() {
  static const std::vector<ThemeImage> images = {
      {"Power", "lock", Glyph::Lock, State::Plain},
      {"Power", "respring", Glyph::Respring, State::Plain},
      {"Power", "safemode", Glyph::SafeMode, State::Plain},
      {"Power", "reboot", Glyph::Reboot, State::Plain},
      {"Power", "turnoff", Glyph::TurnOff, State::Plain},
      {"Comm", "airplane_on", Glyph::Airplane, State::On},
      {"Comm", "airplane_off", Glyph::Airplane, State::Off},
      {"Comm", "data_on", Glyph::Data, State::On},
      {"Comm", "data_off", Glyph::Data, State::Off},
      {"Comm", "bluetooth_on", Glyph::Bluetooth, State::On},
      {"Comm", "bluetooth_off", Glyph::Bluetooth, State::Off},
      {"Comm", "location_on", Glyph::Location, State::On},
      {"Comm", "location_off", Glyph::Location, State::Off},
      {"Comm", "wifi_on", Glyph::WiFi, State::On},
      {"Comm", "wifi_off", Glyph::WiFi, State::Off},
      {"Comm", "phone_on", Glyph::Phone, State::Plain},
      {"Lumisnap", "button_flash", Glyph::Flash, State::Plain},
      {"Lumisnap", "button_photo", Glyph::Photo, State::Plain},
      {"Lumisnap", "button_video", Glyph::Video, State::Plain},
  };
  return images;
}

void linear(cairo_t* cr, double y0, double y1, double r0, double g0, double b0, double r1,
            double g1, double b1, double alpha = 1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, r0, g0, b0, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, r1, g1, b1, alpha);
  cairo_set_source(cr, p);
  // Setting the source took a reference, so the gradient lives on in the context after this.
  cairo_pattern_destroy(p);
}

// "Default": dark glossy tiles with white pictograms; a lit tile and a green
// lamp mean on, a grey pictogram and a dark lamp mean off.
void drawDefaultButton(cairo_t* cr, Glyph glyph, State state) {
  const double x = 4, y = 1, w = 52, h = 52;
  // The same shape 1.5 lower; the tile then covers all but a sliver along the bottom.
  roundedRect(cr, x, y + 1.5, w, h, 11);  // drop shadow
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  roundedRect(cr, x, y, w, h, 11);
  if (state == State::On) {
    linear(cr, y, y + h, 0.27, 0.66, 0.95, 0.07, 0.36, 0.68);
  } else if (state == State::Off) {
    linear(cr, y, y + h, 0.25, 0.26, 0.28, 0.13, 0.14, 0.15);
  } else {
    linear(cr, y, y + h, 0.33, 0.35, 0.39, 0.12, 0.13, 0.15);
  }
  // Filling first and stroking second keeps the whole 1-unit border visible, half inside the edge
  // and half outside.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Gloss on the upper half.
  roundedRect(cr, x + 1.5, y + 1.5, w - 3, h / 2 - 2, 9.5);
  cairo_set_source_rgba(cr, 1, 1, 1, state == State::Off ? 0.06 : 0.14);
  cairo_fill(cr);

  // Whatever source is current when paintGlyph runs colours the pictogram: flat grey when off,
  // otherwise a gradient from white to pale blue over y 10 to 42.
  if (state == State::Off) {
    cairo_set_source_rgb(cr, 0.52, 0.54, 0.57);
  } else {
    linear(cr, 10, 42, 1, 1, 1, 0.86, 0.9, 0.95);
  }
  // With y = 1 and h = 52 this is 27 for Plain and 24 otherwise, which leaves room for the lamp.
  const double glyphY = state == State::Plain ? y + h / 2 : y + h / 2 - 3;
  paintGlyph(cr, glyph, 30, glyphY, state == State::Plain ? 30 : 27);

  // The lamp starts at y = 1 + 52 - 8 = 45, while the smaller glyph ends at 37.5.
  if (state != State::Plain) {
    roundedRect(cr, 21, y + h - 8, 18, 4, 2);
    if (state == State::On) {
      cairo_set_source_rgb(cr, 0.45, 1.0, 0.45);
    } else {
      cairo_set_source_rgb(cr, 0.07, 0.07, 0.08);
    }
    cairo_fill(cr);
  }
}

// "Frost": round frosted-glass buttons with navy pictograms; on is a vivid
// blue disc with a white pictogram and a halo, off a flat pale disc.
void drawFrostButton(cairo_t* cr, Glyph glyph, State state) {
  const double cx = 30, cy = 28, r = 24;
  if (state == State::On) {
    // Fades from radius 22 to 28. Starting inside the disc's edge at 24 avoids a gap between disc
    // and glow.
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, r - 2, cx, cy, r + 4);
    cairo_pattern_add_color_stop_rgba(halo, 0, 0.3, 0.75, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(halo, 1, 0.3, 0.75, 1, 0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, cx, cy, r + 4, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
  }
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  if (state == State::On) {
    linear(cr, cy - r, cy + r, 0.42, 0.82, 1.0, 0.05, 0.42, 0.85);
  } else if (state == State::Off) {
    linear(cr, cy - r, cy + r, 0.84, 0.85, 0.87, 0.66, 0.68, 0.71);
  } else {
    linear(cr, cy - r, cy + r, 0.97, 0.99, 1.0, 0.76, 0.85, 0.94);
  }
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  if (state == State::Off) {
    cairo_set_source_rgb(cr, 0.55, 0.57, 0.6);
  } else {
    cairo_set_source_rgb(cr, 0.42, 0.58, 0.75);
  }
  cairo_stroke(cr);
  // A frosted highlight across the top.
  cairo_save(cr);
  // Centred at (30, 16), the circle of radius 18 becomes an ellipse only 9 high either side, lying
  // within the upper half of the disc.
  cairo_translate(cr, cx, cy - r / 2);
  cairo_scale(cr, 1, 0.5);
  cairo_arc(cr, 0, 0, r * 0.75, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, state == State::On ? 0.3 : 0.5);
  cairo_fill(cr);

  // Set after the highlight, whose translucent white would otherwise colour the pictogram.
  if (state == State::On) {
    cairo_set_source_rgb(cr, 1, 1, 1);
  } else if (state == State::Off) {
    cairo_set_source_rgb(cr, 0.5, 0.53, 0.57);
  } else {
    cairo_set_source_rgb(cr, 0.12, 0.24, 0.4);
  }
  paintGlyph(cr, glyph, cx, cy, 26);
  if (state == State::Off) {
    // A slash across an off pictogram.
    cairo_move_to(cr, cx - 14, cy + 14);
    cairo_line_to(cr, cx + 14, cy - 14);
    // The round cap stays set in the context; writePreview's save and restore keep it from
    // reaching the next button.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgb(cr, 0.72, 0.2, 0.2);
    cairo_stroke(cr);
  }
}

struct Theme {
  // Doubles as the name of the theme's folder, so it must be usable in a path.
  std::string title;
  std::string plist;  // the theme.plist text
  // Draws at the origin in the 60 by 56 button box; the caller translates to place it elsewhere.
  std::function<void(cairo_t*, Glyph, State)> drawButton;
  // Receives the width and height to cover, and runs before the buttons.
  std::function<void(cairo_t*, double, double)> drawPreviewBackdrop;
};

// Builds one flat dictionary in the order given. Text is not escaped, so entries have to be valid
// XML as they stand.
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

// Returns a fresh list by value; the loop in writeThemes keeps it alive until it ends.
std::vector<Theme> themes() {
  return {
      {"Default",
       plistText({{"Theme", "Default"},
                  {"Author", "Thornbeck"},
                  {"Description", "Dark glossy tiles with white pictograms, the standard look."},
                  {"Website", "Copyright \xC2\xA9 Thornbeck. All rights reserved."}}),
       drawDefaultButton,
       [](cairo_t* cr, double w, double h) {
         roundedRect(cr, 0, 0, w, h, 6);
         linear(cr, 0, h, 0.16, 0.17, 0.19, 0.05, 0.05, 0.06, 0.92);
         cairo_fill(cr);
       }},
      {"Frost",
       plistText({{"Theme", "Frost"},
                  {"Author", "Ilse Marrow"},
                  {"Description", "Round frosted-glass buttons that glow blue when on."},
                  {"Website", "frost-themes.example"},
                  {"Email", "ilse@frost-themes.example"}}),
       drawFrostButton,
       [](cairo_t* cr, double w, double h) {
         roundedRect(cr, 0, 0, w, h, 6);
         linear(cr, 0, h, 0.86, 0.93, 0.99, 0.6, 0.74, 0.88);
         cairo_fill(cr);
       }},
  };
}

void writePreview(const std::filesystem::path& root, const Theme& theme) {
  // Three of the theme's buttons on its backdrop, as the browser's row shows it.
  const double w = 196, h = 72;
  // The size follows from the layout: 8 + 3 * 60 + 8 = 196 across and 8 + 56 + 8 = 72 down. It is
  // drawn at scale 1 only.
  Canvas canvas(w, h, 1);
  cairo_t* cr = canvas.cr();
  theme.drawPreviewBackdrop(cr, w, h);
  // One button for each state, so the preview shows all three looks of a theme.
  const std::pair<Glyph, State> shown[] = {
      {Glyph::Lock, State::Plain}, {Glyph::WiFi, State::On}, {Glyph::Bluetooth, State::Off}};
  for (int i = 0; i < 3; ++i) {
    // Returns to the canvas origin after each button; without this the translations would add up.
    cairo_save(cr);
    // Left edges fall at 8, 68 and 128, one button width apart.
    cairo_translate(cr, 8 + i * 60, 8);
    theme.drawButton(cr, shown[i].first, shown[i].second);
    cairo_restore(cr);
  }
  emit(root, kThemesFolder + theme.title + "/preview.png", canvas);
}

}  // namespace

void writeThemes(const std::filesystem::path& root) {
  for (const Theme& theme : themes()) {
    const std::string folder = kThemesFolder + theme.title + "/";
    // The property list text was already built in themes(), so here it only needs writing.
    writeIfChanged(payloadPath(root, folder + "theme.plist"), theme.plist);
    writePreview(root, theme);
    for (const ThemeImage& image : themeImages()) {
      // For Frost and wifi_on the stem ends in Themes/Frost/Comm/wifi_on; the callback draws with
      // this theme's painter and the row's glyph and state.
      emitBothScales(root, folder + image.folder + "/" + image.name, kButtonWidth, kButtonHeight,
                     [&](cairo_t* cr) { theme.drawButton(cr, image.glyph, image.state); });
    }
  }
}

}  // namespace kg::art
