// Linked into every test program that draws text: hands the font caches back
// at exit so that leak checkers see a clean run.
#include <KGRender/FontCaches.h>

#include <cstdlib>

namespace {

[[maybe_unused]] const int kFontCachesReleased = std::atexit(kg::render::releaseFontCaches);

}  // namespace
