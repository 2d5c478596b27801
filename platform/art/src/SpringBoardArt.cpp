/*
 * Paints SpringBoard's wallpapers, linen tile and grabber and writes them below the payload root.
 * writeSpringBoardArt runs the whole set: one wallpaper routine serves the phone and pad sizes,
 * while the linen writes its two scales itself. Speckle and light drops come from Noise with fixed
 * seeds, so changing the number or order of draws changes the pictures.
 */
#include <KGArt/Payload.h>
#include <KGSpringBoard/Pictures.h>

#include <cmath>
#include <cstdint>

#include "SystemArt.h"

namespace kg::art {
namespace {

// The same pictures at every build: a fixed sequence, not the host's
// random numbers.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  // From 0 to 1.
  double next() {
    // Unsigned arithmetic wraps at 2^32, which is well defined and gives the same sequence on any
    // host.
    state_ = state_ * 1664525u + 1013904223u;
    // Uses the upper 24 bits, so 1 itself is never reached. Seed 7 first gives state 1025555898,
    // which shifts to 4006077 and returns about 0.239.
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
  }

 private:
  std::uint32_t state_;
};

// Deep blue water lit from above, with out-of-focus drops of light.
void drawWallpaper(cairo_t* cr, double w, double h) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.09, 0.25, 0.48);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.04, 0.12, 0.3);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.01, 0.03, 0.1);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);

  // Based on the longer side: 336 for the 320 by 480 phone picture.
  const double glowRadius = std::max(w, h) * 0.7;
  cairo_pattern_t* glow =
      cairo_pattern_create_radial(w * 0.5, h * 0.18, 0, w * 0.5, h * 0.18, glowRadius);
  cairo_pattern_add_color_stop_rgba(glow, 0, 0.45, 0.75, 1, 0.45);
  cairo_pattern_add_color_stop_rgba(glow, 1, 0.45, 0.75, 1, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);

  Noise noise(41);
  const int drops = 40;
  for (int i = 0; i < drops; ++i) {
    // Positions are fractions of the canvas, so the phone and the pad get the same arrangement in
    // different proportions.
    const double x = noise.next() * w, y = noise.next() * h;
    // Between 4 and 23.2 on the phone, and up to about 65.4 on the 1024 pad.
    const double r = 4 + noise.next() * std::min(w, h) * 0.06;
    // Drops lower down are fainter: the upper limit falls from 0.17 at the top to 0.11 halfway and
    // 0.05 at the bottom edge.
    const double a = 0.05 + noise.next() * 0.12 * (1 - y / h);
    cairo_pattern_t* drop = cairo_pattern_create_radial(x, y, r * 0.2, x, y, r);
    cairo_pattern_add_color_stop_rgba(drop, 0, 0.75, 0.9, 1, a);
    // Fades slowly out to 85 percent and then quickly to nothing, which gives a disc with a soft
    // rim.
    cairo_pattern_add_color_stop_rgba(drop, 0.85, 0.75, 0.9, 1, a * 0.6);
    cairo_pattern_add_color_stop_rgba(drop, 1, 0.75, 0.9, 1, 0);
    cairo_set_source(cr, drop);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(drop);
  }
}

// Dark grey cloth: threads of slightly different shades across and down,
// and a fine grain, repeating seamlessly at the tile's edges.
void writeLinen(const std::filesystem::path& root) {
  const double side = 64;
  for (double scale : {1.0, 2.0}) {
    Canvas canvas(side, side, scale);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.2, 0.21, 0.23);
    cairo_paint(cr);
    const int pixels = static_cast<int>(side * scale);
    // One device pixel in points. Threads and grain are laid per pixel, so the double-scale tile
    // has 128 finer threads each way rather than 64 enlarged ones.
    const double pixel = 1 / scale;
    // Seeded anew for each scale, so neither image depends on the other having been drawn.
    Noise noise(7);
    for (int i = 0; i < pixels; ++i) {
      const double across = noise.next(), down = noise.next();
      // Above 0.5 the thread is white, otherwise black, and stronger the further from 0.5. The
      // first value, 0.239, gives black at alpha 0.261 * 0.12, about 0.03.
      cairo_set_source_rgba(cr, across > 0.5 ? 1 : 0, across > 0.5 ? 1 : 0, across > 0.5 ? 1 : 0,
                            std::abs(across - 0.5) * 0.12);
      // Threads span the full tile, so they meet their own continuation when it repeats.
      cairo_rectangle(cr, 0, i * pixel, side, pixel);
      cairo_fill(cr);
      cairo_set_source_rgba(cr, down > 0.5 ? 1 : 0, down > 0.5 ? 1 : 0, down > 0.5 ? 1 : 0,
                            std::abs(down - 0.5) * 0.1);
      cairo_rectangle(cr, i * pixel, 0, pixel, side);
      cairo_fill(cr);
    }
    for (int y = 0; y < pixels; ++y) {
      for (int x = 0; x < pixels; ++x) {
        const double grain = noise.next();
        // Skips the middle 60 percent of values, leaving specks on roughly two pixels in five.
        if (std::abs(grain - 0.5) < 0.3) continue;
        cairo_set_source_rgba(cr, grain > 0.5 ? 1 : 0, grain > 0.5 ? 1 : 0, grain > 0.5 ? 1 : 0,
                              0.06);
        cairo_rectangle(cr, x * pixel, y * pixel, pixel, pixel);
        cairo_fill(cr);
      }
    }
    const std::string stem = std::string(kg::springboard::kLinen);
    // The constant serves whole as the single-scale name; for the double scale its last four
    // characters, the extension, give way to the new ending.
    emit(root, scale == 1 ? stem : stem.substr(0, stem.size() - 4) + "@2x.png", canvas);
  }
}

// A tab with rounded top corners and three ridges.
void drawGrabber(cairo_t* cr, double w, double h) {
  const double r = 4;
  // Begins without a current point, so no line is drawn into the first arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, r, r, r, M_PI, 1.5 * M_PI);
  cairo_arc(cr, w - r, r, r, 1.5 * M_PI, 2 * M_PI);
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0.36, 0.37, 0.4);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0.2, 0.21, 0.23);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  cairo_set_line_width(cr, 1);
  for (int i = 0; i < 3; ++i) {
    // Ridges centred at 4.5, 7 and 9.5, each 1 high and 16 wide.
    const double y = 4.5 + 2.5 * i;
    cairo_move_to(cr, w / 2 - 8, y);
    cairo_line_to(cr, w / 2 + 8, y);
    cairo_set_source_rgba(cr, 0.7, 0.72, 0.75, 0.9);
    cairo_stroke(cr);
  }
}

std::string stemOf(const char* devicePath) {
  std::string path = devicePath;
  // Drops a four-character extension, because emitBothScales is given names without one.
  return path.substr(0, path.size() - 4);
}

}  // namespace

void writeSpringBoardArt(const std::filesystem::path& root) {
  emitBothScales(root, stemOf(kg::springboard::kPhoneWallpaper), 320, 480,
                 [](cairo_t* cr) { drawWallpaper(cr, 320, 480); });
  // The pads of the time draw at scale 1.
  Canvas pad(1024, 1024, 1);
  drawWallpaper(pad.cr(), 1024, 1024);
  emit(root, kg::springboard::kPadWallpaper, pad);
  writeLinen(root);
  emitBothScales(root, stemOf(kg::springboard::kGrabber), kg::springboard::kGrabberWidth,
                 kg::springboard::kGrabberHeight, [](cairo_t* cr) {
                   drawGrabber(cr, kg::springboard::kGrabberWidth, kg::springboard::kGrabberHeight);
                 });
}

}  // namespace kg::art
