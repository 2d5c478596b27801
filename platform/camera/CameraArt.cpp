// The Camera's icon on the home screen, its viewfinder's scene and its
// buttons.
#include <KGArt/Generator.h>
#include <KGArt/Icons.h>
#include <KGArt/Payload.h>

#include <cmath>

#include "CameraPictures.h"

namespace {

using kg::art::Canvas;

// A lake below mountains under a clear sky, with hills and a tree, framed
// as a photograph would be.
void drawScene(cairo_t* cr, double w, double h) {
  // The gradient ends at 55% of the height; below that cairo carries on its last colour, and the
  // land and water cover it later. Painting the whole surface leaves no pixel transparent. Each
  // later shape is laid over the earlier ones, so the drawing order is the depth order.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h * 0.55);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.32, 0.55, 0.85);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.78, 0.88, 0.97);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);

  cairo_set_source_rgba(cr, 1, 0.97, 0.85, 0.95);
  // The radius follows the shorter side, so the sun stays a circle in any shape of picture: 22.4
  // for 320 x 426.
  cairo_arc(cr, w * 0.78, h * 0.16, std::min(w, h) * 0.07, 0, 2 * M_PI);
  cairo_fill(cr);

  // Mountains.
  cairo_move_to(cr, 0, h * 0.5);
  // The range's foot is at half the height, exactly where the lake begins, so no sky shows between
  // them.
  cairo_line_to(cr, w * 0.18, h * 0.3);
  cairo_line_to(cr, w * 0.32, h * 0.4);
  cairo_line_to(cr, w * 0.52, h * 0.24);
  cairo_line_to(cr, w * 0.72, h * 0.42);
  cairo_line_to(cr, w * 0.88, h * 0.33);
  cairo_line_to(cr, w, h * 0.42);
  cairo_line_to(cr, w, h * 0.5);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.52, 0.6, 0.72);
  cairo_fill(cr);
  // Snow on the highest peak.
  cairo_move_to(cr, w * 0.52, h * 0.24);
  // Starts at the mountain's own peak, with its lower corners just inside the slopes: at 0.47 of
  // the width the slope is at 0.28 of the height and the snow at 0.285. Moving the peak means
  // moving these points too.
  cairo_line_to(cr, w * 0.47, h * 0.285);
  cairo_line_to(cr, w * 0.52, h * 0.275);
  cairo_line_to(cr, w * 0.565, h * 0.29);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.96, 0.97, 1);
  cairo_fill(cr);

  // The lake, darker towards the shore.
  cairo_pattern_t* water = cairo_pattern_create_linear(0, h * 0.5, 0, h * 0.68);
  cairo_pattern_add_color_stop_rgb(water, 0, 0.45, 0.62, 0.8);
  cairo_pattern_add_color_stop_rgb(water, 1, 0.2, 0.38, 0.55);
  cairo_set_source(cr, water);
  // Reaches down to 0.7, past the far hill's upper edge, so the hill overlaps the water and leaves
  // no gap.
  cairo_rectangle(cr, 0, h * 0.5, w, h * 0.2);
  cairo_fill(cr);
  cairo_pattern_destroy(water);

  // Two hills in front.
  cairo_move_to(cr, 0, h * 0.66);
  cairo_curve_to(cr, w * 0.3, h * 0.58, w * 0.6, h * 0.7, w, h * 0.64);
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.3, 0.55, 0.22);
  cairo_fill(cr);
  cairo_move_to(cr, 0, h * 0.8);
  cairo_curve_to(cr, w * 0.35, h * 0.72, w * 0.7, h * 0.86, w, h * 0.78);
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.22, 0.45, 0.16);
  cairo_fill(cr);

  // A tree on the near hill.
  const double tx = w * 0.22, ty = h * 0.76, s = std::min(w, h) * 0.1;
  cairo_rectangle(cr, tx - s * 0.08, ty - s * 0.2, s * 0.16, s * 0.45);
  cairo_set_source_rgb(cr, 0.35, 0.24, 0.14);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.13, 0.36, 0.12);
  // Three triangles from top to bottom, each wider than the last. Above ty, in units of s, their
  // tips are at 1.5, 1.2 and 0.9 and their bases at 0.7, 0.5 and 0.3, so each tip lies inside the
  // triangle above.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, tx, ty - s * (1.3 - 0.3 * i) - s * 0.2);
    cairo_line_to(cr, tx - s * (0.4 + 0.1 * i), ty - s * (0.5 - 0.2 * i) - s * 0.2);
    cairo_line_to(cr, tx + s * (0.4 + 0.1 * i), ty - s * (0.5 - 0.2 * i) - s * 0.2);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

// The silver button the shutter is, with a camera on it.
void drawShutter(cairo_t* cr) {
  const double w = camera::kShutterWidth, h = camera::kShutterHeight;
  // The half point inset centres the 1 point outline between whole points, so it runs from 0 to 1
  // and is not cut off at the picture's edge.
  kg::art::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
  kg::art::verticalGradient(cr, 0, h, 0.97, 0.97, 0.98, 1, 0.66, 0.67, 0.7, 1);
  // Keeps the path, which the stroke below needs for the outline.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.25, 0.26, 0.3);
  kg::art::paintGlyph(cr, kg::art::Glyph::Photo, w / 2, h / 2, h * 0.7);
}

}  // namespace

int main(int argc, char** argv) {
  return kg::art::runGenerator(argc, argv, [](const kg::art::GeneratorRun& run) {
    const kg::art::Icon icon{kg::art::Glyph::Photo, {0.78, 0.8, 0.84}, {0.36, 0.38, 0.43}};
    kg::art::emitBothScales(run.payloadRoot, "/Applications/Camera.app/icon", 57, 57,
                            [&](cairo_t* cr) { kg::art::drawIcon(cr, 57, icon); });
    // Cuts the four characters of ".png", as emitBothScales takes a path without extension:
    // ".../Shutter.png" becomes ".../Shutter". A path passed here has to end that way.
    auto stem = [](const char* path) {
      std::string p = path;
      return p.substr(0, p.size() - 4);
    };
    // 480 - 54 = 426 is the height the Camera's layout gives the viewfinder on a 320 x 480 screen,
    // so the scene is not distorted there.
    kg::art::emitBothScales(run.payloadRoot, stem(camera::kViewfinder), 320,
                            480 - camera::kBarHeight,
                            [](cairo_t* cr) { drawScene(cr, 320, 480 - camera::kBarHeight); });
    // One picture at scale 1, 768 x 970, written under its full name, "~ipad" included.
    Canvas pad(768, 1024 - camera::kBarHeight, 1);
    drawScene(pad.cr(), 768, 1024 - camera::kBarHeight);
    kg::art::emit(run.payloadRoot, camera::kPadViewfinder, pad);
    kg::art::emitBothScales(run.payloadRoot, stem(camera::kShutter), camera::kShutterWidth,
                            camera::kShutterHeight, drawShutter);
    for (auto [path, glyph] : {std::pair{camera::kPhotoMode, kg::art::Glyph::Photo},
                               std::pair{camera::kVideoMode, kg::art::Glyph::Video}}) {
      // A plain copy for the lambda, since C++ before C++20 does not let a lambda capture a
      // structured binding.
      const kg::art::Glyph shown = glyph;
      kg::art::emitBothScales(run.payloadRoot, stem(path), camera::kModeGlyph, camera::kModeGlyph,
                              [shown](cairo_t* cr) {
                                // White, because the glyphs lie on the Camera's nearly black bar;
                                // the switch dims the inactive one through its alpha.
                                cairo_set_source_rgb(cr, 1, 1, 1);
                                kg::art::paintGlyph(cr, shown, camera::kModeGlyph / 2,
                                                    camera::kModeGlyph / 2, camera::kModeGlyph);
                              });
    }
  });
}
