#pragma once

namespace kg::render {

// Hands pango's and cairo's caches back, for a program about to
// exit, so that leak checkers see a clean run. Caches still in use by pango's
// worker threads after a short wait are left alone rather than torn down
// under them.
void releaseFontCaches();

}  // namespace kg::render
