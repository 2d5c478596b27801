// The Mail program's icon on the home screen: a white envelope on blue.
#include <KGArt/Canvas.h>
#include <KGArt/Generator.h>
#include <KGArt/Icons.h>
#include <KGArt/Payload.h>

namespace {

void drawMailIcon(cairo_t* cr, double size) {
  kg::art::roundedRect(cr, 0, 0, size, size, size * 0.22);
  kg::art::verticalGradient(cr, 0, size, 0.45, 0.72, 0.98, 1, 0.1, 0.38, 0.85, 1);
  cairo_fill(cr);
  const double x = size * 0.16, y = size * 0.28, w = size * 0.68, h = size * 0.46;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.55, 0.62, 0.72);
  cairo_set_line_width(cr, size * 0.03);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w / 2, y + h * 0.58);
  cairo_line_to(cr, x + w, y);
  cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
  return kg::art::runGenerator(argc, argv, [](const kg::art::GeneratorRun& run) {
    kg::art::emitBothScales(run.payloadRoot, "/Applications/MobileMail.app/icon", 57, 57,
                            [](cairo_t* cr) { drawMailIcon(cr, 57); });
  });
}
