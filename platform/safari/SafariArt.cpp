// The browser's icon on the home screen: a compass on a blue tile.
#include <KGArt/Generator.h>
#include <KGArt/Icons.h>
#include <KGArt/Payload.h>

#include <cmath>

namespace {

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
    cairo_move_to(cr, c + std::cos(a) * r * 0.82, c + std::sin(a) * r * 0.82);
    cairo_line_to(cr, c + std::cos(a) * r * 0.95, c + std::sin(a) * r * 0.95);
  }
  cairo_stroke(cr);
  // The needle: red to the north-east, white to the south-west.
  double a = -M_PI / 4, w = r * 0.16;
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

}  // namespace

int main(int argc, char** argv) {
  return kg::art::runGenerator(argc, argv, [](const kg::art::GeneratorRun& run) {
    kg::art::emitBothScales(run.payloadRoot, "/Applications/MobileSafari.app/icon", 57, 57,
                            [&](cairo_t* cr) { drawCompass(cr, 57); });
  });
}
