#include "SystemArt.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <set>
#include <string>

#include "Glyphs.h"
#include "Payload.h"

namespace kg::art {
namespace {

void verticalGradient(cairo_t* cr, double y0, double y1, double r0, double g0, double b0, double a0,
                      double r1, double g1, double b1, double a1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, r0, g0, b0, a0);
  cairo_pattern_add_color_stop_rgba(p, 1, r1, g1, b1, a1);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// A panel meant to be stretched with cap insets of 35 points at top and
// bottom and 4 at the sides: the corners fit inside the side caps, and the
// rows and columns just inside the caps are uniform so that stretching them
// leaves no streaks.
struct PanelLook {
  double top[4];
  double bottom[4];
  double edge[4];
  double highlight;
};

void drawPanel(cairo_t* cr, double w, double h, const PanelLook& look) {
  const double radius = 4;
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, radius - 0.5);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(fill, 0, look.top[0], look.top[1], look.top[2], look.top[3]);
  // Uniform through the middle rows, which are the ones that stretch.
  const double mid0 = 30 / h, mid1 = (h - 30) / h;
  const double mr = (look.top[0] + look.bottom[0]) / 2, mg = (look.top[1] + look.bottom[1]) / 2,
               mb = (look.top[2] + look.bottom[2]) / 2, ma = (look.top[3] + look.bottom[3]) / 2;
  cairo_pattern_add_color_stop_rgba(fill, mid0, mr, mg, mb, ma);
  cairo_pattern_add_color_stop_rgba(fill, mid1, mr, mg, mb, ma);
  cairo_pattern_add_color_stop_rgba(fill, 1, look.bottom[0], look.bottom[1], look.bottom[2],
                                    look.bottom[3]);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  cairo_set_source_rgba(cr, look.edge[0], look.edge[1], look.edge[2], look.edge[3]);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A fine highlight just below the top edge.
  cairo_move_to(cr, radius, 1.75);
  cairo_line_to(cr, w - radius, 1.75);
  cairo_set_source_rgba(cr, 1, 1, 1, look.highlight);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

void writePanel(const std::filesystem::path& root, const std::string& devicePath,
                const PanelLook& look) {
  // 12 x 71 points: 4 + 4 + 4 across, 35 + 1 + 35 down; drawn at scale 2.
  const double w = 12, h = 71;
  Canvas canvas(w, h, 2);
  drawPanel(canvas.cr(), w, h, look);
  emit(root, devicePath, canvas);
}

void iconTile(cairo_t* cr, double size, double r0, double g0, double b0, double r1, double g1,
              double b1) {
  roundedRect(cr, 0, 0, size, size, size * 0.22);
  verticalGradient(cr, 0, size, r0, g0, b0, 1, r1, g1, b1, 1);
  cairo_fill(cr);
  roundedRect(cr, 0.5, 0.5, size - 1, size / 2, size * 0.2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  cairo_fill(cr);
}

struct Icon {
  const char* name;
  Glyph glyph;
  double top[3];
  double bottom[3];
};

void drawIcon(cairo_t* cr, double size, const Icon& icon) {
  iconTile(cr, size, icon.top[0], icon.top[1], icon.top[2], icon.bottom[0], icon.bottom[1],
           icon.bottom[2]);
  cairo_set_source_rgb(cr, 1, 1, 1);
  paintGlyph(cr, icon.glyph, size / 2, size / 2, size * 0.66);
}

void writeIcon(const std::filesystem::path& root, const std::string& stem, const Icon& icon) {
  emitBothScales(root, stem, 29, 29, [&](cairo_t* cr) { drawIcon(cr, 29, icon); });
}

void drawText(cairo_t* cr, const std::string& text, double x, double y, double width, double points,
              bool bold) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
  pango_font_description_set_absolute_size(font, points * PANGO_SCALE);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  pango_layout_set_text(layout, text.c_str(), -1);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
}

// A home screen: wallpaper, rows of faint app tiles and a dock.
void drawHomeScreen(cairo_t* cr, double w, double h) {
  cairo_pattern_t* wall = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(wall, 0, 0.09, 0.16, 0.3);
  cairo_pattern_add_color_stop_rgb(wall, 0.55, 0.2, 0.12, 0.32);
  cairo_pattern_add_color_stop_rgb(wall, 1, 0.05, 0.05, 0.12);
  cairo_set_source(cr, wall);
  cairo_paint(cr);
  cairo_pattern_destroy(wall);
  const double dockHeight = w > h ? 70 : 90;
  const int columns = w > h ? 6 : 4;
  const double tile = 57, gapX = (w - columns * tile) / (columns + 1);
  const int rows = static_cast<int>((h - dockHeight - 150) / 88) + 1;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      roundedRect(cr, gapX + col * (tile + gapX), 150 + row * 88, tile, tile, 12);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
      cairo_fill(cr);
    }
  }
  cairo_rectangle(cr, 0, h - dockHeight, w, dockHeight);
  verticalGradient(cr, h - dockHeight, h, 1, 1, 1, 0.16, 1, 1, 1, 0.05);
  cairo_fill(cr);
}

void drawBattery(cairo_t* cr) {
  // 123 x 60: a battery at 80 percent with its charge written beside it.
  roundedRect(cr, 4, 12, 64, 36, 6);
  cairo_set_source_rgb(cr, 0.92, 0.93, 0.95);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  roundedRect(cr, 68, 22, 6, 16, 2);
  cairo_fill(cr);
  roundedRect(cr, 9, 17, 54 * 0.8, 26, 3);
  verticalGradient(cr, 17, 43, 0.55, 0.95, 0.45, 1, 0.2, 0.7, 0.2, 1);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  drawText(cr, "80%", 76, 19, 46, 15, true);
}

}  // namespace

void writeWidgetBackgrounds(const std::filesystem::path& root) {
  writePanel(root, "/System/Library/WeeAppPlugins/Kestrelgate.bundle/WeeAppBackground@2x.png",
             {{0.2, 0.21, 0.24, 0.82}, {0.06, 0.06, 0.07, 0.88}, {0, 0, 0, 0.8}, 0.22});
  writePanel(root, "/System/Library/WeeAppPlugins/StocksWeeApp.bundle/WeeAppBackground@2x.png",
             {{0.27, 0.28, 0.3, 0.75}, {0.12, 0.12, 0.13, 0.85}, {0, 0, 0, 0.7}, 0.3});
}

void writePluginIcons(const std::filesystem::path& root, const std::set<std::string>& built) {
  const std::string plugins = "/Library/Application Support/Kestrelgate Pro/Plugins/";
  const Icon icons[] = {{"Power", Glyph::TurnOff, {0.95, 0.35, 0.3}, {0.7, 0.08, 0.08}},
                        {"Comm", Glyph::WiFi, {0.35, 0.7, 1.0}, {0.05, 0.35, 0.8}},
                        {"Lumisnap", Glyph::Flash, {1.0, 0.8, 0.25}, {0.9, 0.45, 0.0}},
                        {"Vitals", Glyph::Pulse, {0.4, 0.9, 0.5}, {0.05, 0.55, 0.2}}};
  for (const Icon& icon : icons) {
    if (built.count(icon.name)) writeIcon(root, plugins + icon.name + ".bundle/icon", icon);
  }
}

void writeSettingsProgramImages(const std::filesystem::path& root) {
  const std::string app = "/Applications/KestrelgatePrefs.app/";
  {
    // Same size as a theme's preview.
    Canvas canvas(196, 72, 1);
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 0.5, 0.5, 195, 71, 6);
    verticalGradient(cr, 0, 72, 0.9, 0.9, 0.91, 1, 0.78, 0.78, 0.8, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.62);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.47);
    drawText(cr, "No Preview", 0, 26, 196, 15, true);
    emit(root, app + "nopreview.png", canvas);
  }
  {
    // Falls below the navigation bar; wide enough for landscape.
    Canvas canvas(480, 8, 1);
    cairo_rectangle(canvas.cr(), 0, 0, 480, 8);
    verticalGradient(canvas.cr(), 0, 8, 0, 0, 0, 0.45, 0, 0, 0, 0);
    cairo_fill(canvas.cr());
    emit(root, app + "shadow.png", canvas);
  }
  const Icon rows[] = {
      {"twitter", Glyph::Bird, {0.45, 0.8, 1.0}, {0.1, 0.55, 0.9}},
      {"announce", Glyph::Megaphone, {1.0, 0.6, 0.3}, {0.85, 0.3, 0.05}},
      {"cydia", Glyph::Package, {0.75, 0.55, 0.35}, {0.45, 0.28, 0.12}},
      {"accounts", Glyph::Person, {0.6, 0.65, 0.72}, {0.3, 0.34, 0.42}},
      {"appsby", Glyph::AppGrid, {0.6, 0.45, 0.95}, {0.3, 0.15, 0.7}},
  };
  for (const Icon& icon : rows) {
    Canvas canvas(29, 29, 1);
    drawIcon(canvas.cr(), 29, icon);
    emit(root, app + icon.name + ".png", canvas);
  }
  {
    Canvas canvas(320, 480, 1);
    drawHomeScreen(canvas.cr(), 320, 480);
    emit(root, app + "Default.png", canvas);
  }
  {
    Canvas canvas(480, 320, 1);
    drawHomeScreen(canvas.cr(), 480, 320);
    emit(root, app + "Dummy_Landscape.png", canvas);
  }
  {
    Canvas canvas(123, 60, 1);
    drawBattery(canvas.cr());
    emit(root, app + "Battery_Dummy.png", canvas);
  }
}

}  // namespace kg::art
