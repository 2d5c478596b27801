/*
 * Paints square icons, a glossy gradient tile with a white glyph on top, and supplies gradient and
 * text helpers. For an icon, writeIcon passes emitBothScales a callback to drawIcon, which lays
 * the tile first and then the glyph.
 */
#include <KGArt/Canvas.h>
#include <KGArt/Icons.h>
#include <KGArt/Payload.h>
#include <pango/pangocairo.h>

namespace kg::art {

void verticalGradient(cairo_t* cr, double y0, double y1, double r0, double g0, double b0, double a0,
                      double r1, double g1, double b1, double a1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, r0, g0, b0, a0);
  cairo_pattern_add_color_stop_rgba(p, 1, r1, g1, b1, a1);
  cairo_set_source(cr, p);
  // The context holds its own reference once the source is set, so ours can go.
  cairo_pattern_destroy(p);
}

namespace {

void iconTile(cairo_t* cr, double size, double r0, double g0, double b0, double r1, double g1,
              double b1) {
  // Radii follow the size: at 29 points the corner is 29 * 0.22 = 6.38.
  roundedRect(cr, 0, 0, size, size, size * 0.22);
  verticalGradient(cr, 0, size, r0, g0, b0, 1, r1, g1, b1, 1);
  cairo_fill(cr);
  roundedRect(cr, 0.5, 0.5, size - 1, size / 2, size * 0.2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  cairo_fill(cr);
}

}  // namespace

void drawIcon(cairo_t* cr, double size, const Icon& icon) {
  iconTile(cr, size, icon.top[0], icon.top[1], icon.top[2], icon.bottom[0], icon.bottom[1],
           icon.bottom[2]);
  // Must follow iconTile, which leaves its translucent gloss as the source that paintGlyph would
  // use.
  cairo_set_source_rgb(cr, 1, 1, 1);
  paintGlyph(cr, icon.glyph, size / 2, size / 2, size * 0.66);
}

void writeIcon(const std::filesystem::path& root, const std::string& stem, const Icon& icon) {
  emitBothScales(root, stem, 29, 29, [&](cairo_t* cr) { drawIcon(cr, 29, icon); });
}

// x and y give the top left of a box of the given width; lines are centred in it, and longer text
// wraps.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double width, double points,
              bool bold) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Nimbus Sans");
  // An absolute size is in Pango units of the drawing's own space, so the font resolution setting
  // does not alter it.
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

}  // namespace kg::art
