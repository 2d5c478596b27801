#include <KGRender/FontCaches.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <time.h>

#include <atomic>

namespace kg::render {

namespace {

// Pango sorts fonts on worker threads that hold the font map until they end;
// cairo and fontconfig abort when reset while its fonts are alive.
constexpr int kWaitMilliseconds = 2000;

void markGone(gpointer gone, GObject*) {
  static_cast<std::atomic<bool>*>(gone)->store(true);
}

}  // namespace

void releaseFontCaches() {
  static std::atomic<bool> gone{false};
  g_object_weak_ref(G_OBJECT(pango_cairo_font_map_get_default()), markGone, &gone);
  pango_cairo_font_map_set_default(nullptr);
  const timespec millisecond{0, 1000000};
  for (int i = 0; i < kWaitMilliseconds && !gone.load(); ++i) nanosleep(&millisecond, nullptr);
  if (!gone.load()) return;
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace kg::render
