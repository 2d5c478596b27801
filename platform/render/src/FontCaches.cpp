#include <KGRender/FontCaches.h>
#include <pango/pangocairo.h>
#include <time.h>

#include <atomic>

namespace kg::render {

namespace {

// Pango sorts fonts on worker threads that hold the font map until they end;
// cairo aborts when reset while its fonts are alive.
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
}

}  // namespace kg::render

// fontconfig cannot be handed back safely: FcFini aborts when a font pango's
// workers sorted still holds a cache, which no caller can see. What it keeps
// is the library's own, so the leak checker is told to pass over it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
