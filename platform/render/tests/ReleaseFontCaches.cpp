// Linked into every test program that draws text: hands the font caches back
// at exit so that leak checkers see a clean run.
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstdlib>

namespace {

[[maybe_unused]] const int kFontCachesReleased = std::atexit([] {
  pango_cairo_font_map_set_default(nullptr);
  cairo_debug_reset_static_data();
  FcFini();
});

}  // namespace
