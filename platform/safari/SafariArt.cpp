// The browser's icon on the home screen (a compass on a blue tile) and the
// pictures of its bars: the toolbar, back and forward, reload and stop.
#include <KGArt/Generator.h>
#include <KGArt/Icons.h>
#include <KGArt/Payload.h>

#include <cmath>

namespace {

// Draws the browser's pictures with cairo and passes them to the art generator, each at two
// scales. The drawing functions use fixed coordinates, 30 by 30 for the arrows and 20 by 20 for
// reload and stop, so these must agree with the sizes main gives to emitBothScales. The file names
// must agree with those the browser loads, where "-disabled" marks the faded form of an arrow.
void drawCompass(cairo_t* cr, double size) {
  const kg::art::Icon tile{kg::art::Glyph::Location, {0.45, 0.72, 0.98}, {0.1, 0.38, 0.85}};
  kg::art::drawIcon(cr, size, tile);
  double c = size / 2, r = size * 0.36;
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.97, 0.98, 1);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.55, 0.6, 0.68);
  cairo_set_line_width(cr, size * 0.02);
  for (int tick = 0; tick < 12; ++tick) {
    double a = tick * M_PI / 6;
    // The twelve ticks, 30 degrees apart, are gathered into one path and stroked together after
    // the loop.
    cairo_move_to(cr, c + std::cos(a) * r * 0.82, c + std::sin(a) * r * 0.82);
    cairo_line_to(cr, c + std::cos(a) * r * 0.95, c + std::sin(a) * r * 0.95);
  }
  cairo_stroke(cr);
  // The needle: red to the north-east, white to the south-west.
  double a = -M_PI / 4, w = r * 0.16;
  // Draws one half of the needle as a triangle, from a tip at 0.8 of the radius to a base of width
  // 2w across the centre. Turned by 180 degrees, the second half shares that base.
  auto needle = [&](double angle, double red, double green, double blue) {
    cairo_move_to(cr, c + std::cos(angle) * r * 0.8, c + std::sin(angle) * r * 0.8);
    cairo_line_to(cr, c + std::cos(angle + M_PI / 2) * w, c + std::sin(angle + M_PI / 2) * w);
    cairo_line_to(cr, c + std::cos(angle - M_PI / 2) * w, c + std::sin(angle - M_PI / 2) * w);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_fill(cr);
  };
  needle(a, 0.9, 0.15, 0.15);
  needle(a + M_PI, 0.8, 0.82, 0.86);
}

// The toolbar's blue-grey gradient with a light top edge.
void drawToolbar(cairo_t* cr, double height) {
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0.69, 0.74, 0.80);
  cairo_pattern_add_color_stop_rgb(fill, 0.5, 0.55, 0.62, 0.71);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0.43, 0.52, 0.62);
  cairo_set_source(cr, fill);
  cairo_paint(cr);
  // The context keeps its own reference to the pattern, so this releases only the one made here.
  cairo_pattern_destroy(fill);
  cairo_rectangle(cr, 0, 0, 1, 1);
  cairo_set_source_rgb(cr, 0.84, 0.87, 0.91);
  cairo_fill(cr);
  // Covers the upper half of the light line just drawn: at double scale that gives one dark row
  // above one light row, at single scale a blend of both.
  cairo_rectangle(cr, 0, 0, 1, 0.5);
  cairo_set_source_rgb(cr, 0.18, 0.22, 0.28);
  cairo_fill(cr);
}

// A toolbar arrow, white over a dark shadow line; faded when disabled.
void drawArrow(cairo_t* cr, bool left, double alpha) {
  auto path = [&](double dy) {
    double tip = left ? 6 : 24, back = left ? 24 : 6;
    cairo_move_to(cr, tip, 15 + dy);
    cairo_line_to(cr, back, 5 + dy);
    cairo_line_to(cr, back, 25 + dy);
    cairo_close_path(cr);
  };
  // The shadow is drawn first and one point higher, so the white arrow hides all but its upper
  // edge. Its opacity is scaled with the arrow's: 0.35 gives 0.21.
  path(-1);
  cairo_set_source_rgba(cr, 0.15, 0.2, 0.28, 0.6 * alpha);
  cairo_fill(cr);
  path(0);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
}

// The address field's reload arrow and its stop cross, in the field's grey.
void drawReload(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0.35, 0.38, 0.42);
  cairo_set_line_width(cr, 2);
  // Runs from -63 to 261 degrees, which leaves a gap of 36 degrees near the top for the arrowhead.
  cairo_arc(cr, 10, 10, 5.5, -M_PI * 0.35, M_PI * 1.45);
  cairo_stroke(cr);
  double a = -M_PI * 0.35;
  // The point where the arc starts, about (12.5, 5.1); the arrowhead's three corners are offsets
  // from it.
  double x = 10 + 5.5 * std::cos(a), y = 10 + 5.5 * std::sin(a);
  cairo_move_to(cr, x + 3.2, y - 2.6);
  cairo_line_to(cr, x + 0.6, y + 3.6);
  cairo_line_to(cr, x - 3.6, y - 1.8);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void drawStop(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0.35, 0.38, 0.42);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 5.5, 5.5);
  cairo_line_to(cr, 14.5, 14.5);
  cairo_move_to(cr, 14.5, 5.5);
  cairo_line_to(cr, 5.5, 14.5);
  cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
  return kg::art::runGenerator(argc, argv, [](const kg::art::GeneratorRun& run) {
    kg::art::emitBothScales(run.payloadRoot, "/Applications/MobileSafari.app/icon", 57, 57,
                            [&](cairo_t* cr) { drawCompass(cr, 57); });
    const std::string app = "/Applications/MobileSafari.app/";
    // One point wide, because the browser repeats it across the bar as a pattern; 44 is the
    // toolbar's height there.
    kg::art::emitBothScales(run.payloadRoot, app + "toolbar", 1, 44,
                            [](cairo_t* cr) { drawToolbar(cr, 44); });
    for (bool left : {true, false}) {
      std::string name = app + (left ? "back" : "forward");
      kg::art::emitBothScales(run.payloadRoot, name, 30, 30,
                              [&](cairo_t* cr) { drawArrow(cr, left, 1); });
      kg::art::emitBothScales(run.payloadRoot, name + "-disabled", 30, 30,
                              [&](cairo_t* cr) { drawArrow(cr, left, 0.35); });
    }
    kg::art::emitBothScales(run.payloadRoot, app + "reload", 20, 20, drawReload);
    kg::art::emitBothScales(run.payloadRoot, app + "stop", 20, 20, drawStop);
  });
}
