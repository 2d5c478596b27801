#include "SystemArt.h"

#include <KGArt/Glyphs.h>
#include <KGArt/Payload.h>

#include <cmath>
#include <string>

namespace kg::art {
namespace {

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

}  // namespace

void writeWidgetBackgrounds(const std::filesystem::path& root) {
  writePanel(root, "/System/Library/WeeAppPlugins/Kestrelgate.bundle/WeeAppBackground@2x.png",
             {{0.2, 0.21, 0.24, 0.82}, {0.06, 0.06, 0.07, 0.88}, {0, 0, 0, 0.8}, 0.22});
  writePanel(root, "/System/Library/WeeAppPlugins/StocksWeeApp.bundle/WeeAppBackground@2x.png",
             {{0.27, 0.28, 0.3, 0.75}, {0.12, 0.12, 0.13, 0.85}, {0, 0, 0, 0.7}, 0.3});
}

}  // namespace kg::art
