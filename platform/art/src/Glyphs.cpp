/*
 * Draws pictograms as vector shapes in a 100 by 100 box with y pointing down. The one way in from
 * outside is paintGlyph, which maps that box onto a square of the wanted centre and size and lets
 * drawGlyph choose the routine. The shape is collected in a cairo group, and only its alpha is
 * used, as a mask for the source the caller had set. A glyph therefore takes on the caller's
 * colour or gradient, and whatever lies underneath shows through its holes.
 */
#include <KGArt/Canvas.h>
#include <KGArt/Glyphs.h>

#include <cmath>

namespace kg::art {
namespace {

// Measured in the 100-unit glyph box, so it scales with the glyph: at size 27 a stroke comes out 9
// * 27 / 100 = 2.43 caller units wide.
constexpr double kStroke = 9;

// With y pointing down, cairo's angles grow clockwise from the right: 90 degrees is the bottom,
// and -90 or 270 the top.
double rad(double degrees) {
  return degrees * M_PI / 180;
}

// Strokes and consumes the current path. Width, cap and join stay set afterwards, until the pop of
// the group in paintGlyph restores the state.
void strokeRound(cairo_t* cr, double width = kStroke) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Holes are punched with the clear operator inside the glyph's group.
void punch(cairo_t* cr) {
  // Confines the clear operator to this one fill; without the restore, later shapes of the glyph
  // would erase instead of paint.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Takes a flat list of x, y pairs and leaves the closed path for the caller to fill or stroke. At
// least one pair is needed, because p[0] and p[1] are read before the loop.
void polygon(cairo_t* cr, std::initializer_list<double> xy) {
  const double* p = xy.begin();
  cairo_move_to(cr, p[0], p[1]);
  for (std::size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, p[i], p[i + 1]);
  cairo_close_path(cr);
}

// An arrowhead at the end of an arc of radius r around (cx, cy) that runs
// clockwise to angle a.
void arcArrowHead(cairo_t* cr, double cx, double cy, double r, double a) {
  const double x = cx + r * std::cos(a);
  const double y = cy + r * std::sin(a);
  const double tx = -std::sin(a), ty = std::cos(a);  // direction of travel
  const double nx = std::cos(a), ny = std::sin(a);   // outward normal
  // The tip lies 16 units ahead along the tangent and the base is 26 wide across the arc. For
  // centre (50, 50), r = 34 and a = 0 the base runs from (97, 50) to (71, 50) and the tip is at
  // (84, 66).
  const double len = 16, half = 13;
  polygon(cr,
          {x + tx * len, y + ty * len, x + nx * half, y + ny * half, x - nx * half, y - ny * half});
  cairo_fill(cr);
}

void lock(cairo_t* cr) {
  // From pi to two pi the arc passes over the top, forming the shackle. Its legs run down to y =
  // 50, below the body's top edge at 46, so no gap shows.
  cairo_arc(cr, 50, 44, 19, M_PI, 2 * M_PI);
  cairo_move_to(cr, 31, 44);
  cairo_line_to(cr, 31, 50);
  cairo_move_to(cr, 69, 44);
  cairo_line_to(cr, 69, 50);
  strokeRound(cr);
  roundedRect(cr, 20, 46, 60, 44, 8);
  cairo_fill(cr);
  // The keyhole has to come after the body, since clearing removes only what is already in the
  // group.
  cairo_arc(cr, 50, 63, 7, 0, 2 * M_PI);
  punch(cr);
  roundedRect(cr, 46.5, 63, 7, 16, 3);
  punch(cr);
}

void respring(cairo_t* cr) {
  // Leaves 70 degrees open near the top, from 230 round to 300. The head sits at 232, just past
  // the arc's end, and covers the round cap there.
  cairo_arc(cr, 50, 50, 38, rad(-60), rad(230));
  strokeRound(cr);
  arcArrowHead(cr, 50, 50, 38, rad(232));
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 2; ++col) {
      // A step of 17 with squares of 13 leaves gaps of 4: columns at 35 to 48 and 52 to 65,
      // centred on 50 like the ring.
      roundedRect(cr, 35 + col * 17, 35 + row * 17, 13, 13, 3.5);
      cairo_fill(cr);
    }
  }
}

void safeMode(cairo_t* cr) {
  cairo_move_to(cr, 50, 8);
  cairo_curve_to(cr, 62, 16, 74, 18, 86, 18);
  cairo_curve_to(cr, 86, 56, 74, 80, 50, 94);
  cairo_curve_to(cr, 26, 80, 14, 56, 14, 18);
  cairo_curve_to(cr, 26, 18, 38, 16, 50, 8);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The tick is a stroked line and punch() only fills, so the clear operator is set by hand here.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_move_to(cr, 33, 50);
  cairo_line_to(cr, 46, 63);
  cairo_line_to(cr, 68, 37);
  strokeRound(cr, 9);
  cairo_restore(cr);
}

void reboot(cairo_t* cr) {
  // Two arrows chasing each other round a circle.
  cairo_arc(cr, 50, 50, 34, rad(200), rad(330));
  strokeRound(cr);
  arcArrowHead(cr, 50, 50, 34, rad(332));
  // The first arc turned by half a circle: 200 and 330 become 20 and 150. The 50 degrees left
  // between the arcs make room for the heads.
  cairo_arc(cr, 50, 50, 34, rad(20), rad(150));
  strokeRound(cr);
  arcArrowHead(cr, 50, 50, 34, rad(152));
  cairo_arc(cr, 50, 50, 9, 0, 2 * M_PI);
  cairo_fill(cr);
}

void turnOff(cairo_t* cr) {
  // The opening runs from 235 to 305 degrees, centred on the top, where the vertical bar passes
  // through.
  cairo_arc(cr, 50, 54, 34, rad(-55), rad(235));
  strokeRound(cr, 10);
  cairo_move_to(cr, 50, 10);
  cairo_line_to(cr, 50, 48);
  strokeRound(cr, 10);
}

void airplane(cairo_t* cr) {
  roundedRect(cr, 44, 8, 12, 84, 6);
  cairo_fill(cr);
  polygon(cr, {50, 34, 92, 58, 92, 66, 50, 54, 8, 66, 8, 58});
  cairo_fill(cr);
  polygon(cr, {50, 76, 68, 88, 68, 94, 50, 90, 32, 94, 32, 88});
  cairo_fill(cr);
}

void data(cairo_t* cr) {
  // Up and down arrows: traffic both ways.
  cairo_move_to(cr, 34, 88);
  cairo_line_to(cr, 34, 30);
  strokeRound(cr, 10);
  polygon(cr, {34, 8, 54, 34, 14, 34});
  cairo_fill(cr);
  // The first arrow turned half round about (50, 50): its tip (34, 8) becomes (66, 92). Both
  // shafts end inside their heads, which hide the round caps.
  cairo_move_to(cr, 66, 12);
  cairo_line_to(cr, 66, 70);
  strokeRound(cr, 10);
  polygon(cr, {66, 92, 86, 66, 46, 66});
  cairo_fill(cr);
}

void bluetooth(cairo_t* cr) {
  cairo_move_to(cr, 28, 32);
  cairo_line_to(cr, 70, 68);
  cairo_line_to(cr, 50, 88);
  cairo_line_to(cr, 50, 12);
  cairo_line_to(cr, 70, 32);
  cairo_line_to(cr, 28, 68);
  // The whole sign is one unbroken line, so a single stroke rounds all its corners alike.
  strokeRound(cr, 9);
}

void location(cairo_t* cr) {
  polygon(cr, {86, 14, 14, 46, 50, 52, 56, 88});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 6);
  // The 6-unit outline rounds the polygon's corners and widens it by 3 on each side; preserving
  // the path lets the fill below use it again.
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
}

void wifi(cairo_t* cr) {
  // Quarter circles centred on straight up, sharing the dot's centre. Radii 22 apart and strokes
  // 10 wide leave 12 between the bands.
  for (double r : {22.0, 44.0, 66.0}) {
    cairo_arc(cr, 50, 86, r, rad(-135), rad(-45));
    strokeRound(cr, 10);
  }
  cairo_arc(cr, 50, 86, 7, 0, 2 * M_PI);
  cairo_fill(cr);
}

void phone(cairo_t* cr) {
  // A handset: earpiece at the top left, mouthpiece at the bottom right,
  // joined by a grip that bows out to the bottom left.
  cairo_move_to(cr, 8, 14);
  cairo_curve_to(cr, 8, 10, 11, 8, 14, 8);
  cairo_line_to(cr, 28, 8);
  cairo_curve_to(cr, 32, 14, 34, 24, 36, 30);
  cairo_line_to(cr, 27, 41);
  cairo_curve_to(cr, 35, 55, 45, 65, 59, 73);
  cairo_line_to(cr, 70, 64);
  cairo_curve_to(cr, 77, 66, 86, 68, 92, 72);
  cairo_line_to(cr, 92, 86);
  cairo_curve_to(cr, 92, 89, 89, 92, 86, 92);
  // This curve ends at the starting point (8, 14), so closing the path adds no visible edge.
  cairo_curve_to(cr, 44, 92, 8, 56, 8, 14);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void flash(cairo_t* cr) {
  polygon(cr, {60, 6, 22, 56, 46, 56, 36, 94, 78, 40, 54, 40, 66, 6});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
}

void photo(cairo_t* cr) {
  roundedRect(cr, 8, 28, 84, 58, 10);
  cairo_fill(cr);
  roundedRect(cr, 34, 18, 30, 16, 4);
  cairo_fill(cr);
  // Clearing radius 21 and then filling radius 13 leaves a see-through ring 8 wide. In the other
  // order the inner disc would be erased too.
  cairo_arc(cr, 50, 57, 21, 0, 2 * M_PI);
  punch(cr);
  cairo_arc(cr, 50, 57, 13, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, 79, 38, 4, 0, 2 * M_PI);
  punch(cr);
}

void video(cairo_t* cr) {
  roundedRect(cr, 6, 32, 62, 44, 9);
  cairo_fill(cr);
  polygon(cr, {70, 54, 94, 34, 94, 74});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_arc(cr, 22, 22, 9, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, 46, 22, 9, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, 20, 44, 4, 0, 2 * M_PI);
  punch(cr);
}

void pulse(cairo_t* cr) {
  cairo_move_to(cr, 6, 54);
  cairo_line_to(cr, 30, 54);
  cairo_line_to(cr, 40, 24);
  cairo_line_to(cr, 56, 82);
  cairo_line_to(cr, 66, 44);
  cairo_line_to(cr, 72, 54);
  cairo_line_to(cr, 94, 54);
  strokeRound(cr, 9);
}

void bird(cairo_t* cr) {
  // The scale is needed only while the path is built. A path outlives cairo_restore, so the fill
  // still gets an ellipse of 34 by 24.48 half-axes.
  cairo_save(cr);
  cairo_translate(cr, 50, 56);
  cairo_scale(cr, 1.0, 0.72);
  cairo_arc(cr, 0, 0, 34, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_fill(cr);
  cairo_arc(cr, 72, 32, 15, 0, 2 * M_PI);
  cairo_fill(cr);
  polygon(cr, {84, 26, 98, 30, 86, 36});
  cairo_fill(cr);
  polygon(cr, {18, 50, 2, 30, 10, 62});
  cairo_fill(cr);
  cairo_arc(cr, 76, 29, 3.5, 0, 2 * M_PI);
  punch(cr);
  cairo_move_to(cr, 30, 54);
  cairo_curve_to(cr, 42, 68, 58, 66, 64, 52);
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  strokeRound(cr, 5);
  cairo_restore(cr);
}

void megaphone(cairo_t* cr) {
  polygon(cr, {16, 38, 62, 16, 62, 84, 16, 62});
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 6);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  roundedRect(cr, 24, 60, 14, 28, 5);
  cairo_fill(cr);
  cairo_arc(cr, 66, 50, 22, rad(-50), rad(50));
  strokeRound(cr, 7);
  cairo_arc(cr, 66, 50, 34, rad(-45), rad(45));
  strokeRound(cr, 7);
}

void package(cairo_t* cr) {
  polygon(cr, {50, 8, 90, 28, 50, 48, 10, 28});
  cairo_fill(cr);
  polygon(cr, {10, 34, 46, 52, 46, 94, 10, 74});
  cairo_fill(cr);
  polygon(cr, {90, 34, 54, 52, 54, 94, 90, 74});
  cairo_fill(cr);
}

void person(cairo_t* cr) {
  cairo_arc(cr, 50, 30, 20, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_move_to(cr, 12, 94);
  // The curve peaks at y = (94 + 3 * 56 + 3 * 56 + 94) / 8 = 65.5, leaving 15.5 below the head,
  // which ends at 50.
  cairo_curve_to(cr, 12, 56, 88, 56, 88, 94);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void appGrid(cairo_t* cr) {
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 2; ++col) {
      roundedRect(cr, 10 + col * 44, 10 + row * 44, 36, 36, 9);
      cairo_fill(cr);
    }
  }
}

// There is no default case, so compilers that check enum switches can point out a Glyph added
// without a routine. An unlisted value draws nothing.
void drawGlyph(cairo_t* cr, Glyph glyph) {
  switch (glyph) {
    case Glyph::Lock:
      return lock(cr);
    case Glyph::Respring:
      return respring(cr);
    case Glyph::SafeMode:
      return safeMode(cr);
    case Glyph::Reboot:
      return reboot(cr);
    case Glyph::TurnOff:
      return turnOff(cr);
    case Glyph::Airplane:
      return airplane(cr);
    case Glyph::Data:
      return data(cr);
    case Glyph::Bluetooth:
      return bluetooth(cr);
    case Glyph::Location:
      return location(cr);
    case Glyph::WiFi:
      return wifi(cr);
    case Glyph::Phone:
      return phone(cr);
    case Glyph::Flash:
      return flash(cr);
    case Glyph::Photo:
      return photo(cr);
    case Glyph::Video:
      return video(cr);
    case Glyph::Pulse:
      return pulse(cr);
    case Glyph::Bird:
      return bird(cr);
    case Glyph::Megaphone:
      return megaphone(cr);
    case Glyph::Package:
      return package(cr);
    case Glyph::Person:
      return person(cr);
    case Glyph::AppGrid:
      return appGrid(cr);
  }
}

}  // namespace

// Set the wanted source before calling. A path still pending in cr is dropped, because cairo does
// not keep paths in its saved state.
void paintGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double size) {
  cairo_save(cr);
  // cairo_get_source only lends the pattern, so a reference of our own holds it until the mask is
  // painted.
  cairo_pattern_t* source = cairo_pattern_reference(cairo_get_source(cr));
  cairo_push_group(cr);
  // Translating comes before scaling, or the offset would shrink too. With centre (30, 27) and
  // size 30 the box starts at (15, 12), and glyph point (50, 50) lands on (30, 27).
  cairo_translate(cr, cx - size / 2, cy - size / 2);
  cairo_scale(cr, size / 100, size / 100);
  // Opaque, so that a translucent caller source is applied once, by the mask, and not also inside
  // the group.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_new_path(cr);
  drawGlyph(cr, glyph);
  // Popping also undoes the translation, scale and line settings made since the push, and hands us
  // a pattern we must destroy.
  cairo_pattern_t* shape = cairo_pop_group(cr);
  cairo_set_source(cr, source);
  cairo_mask(cr, shape);
  cairo_pattern_destroy(shape);
  cairo_pattern_destroy(source);
  cairo_restore(cr);
}

}  // namespace kg::art
