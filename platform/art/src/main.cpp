// Draws every built-in image of the system into a payload tree laid out by
// device paths: kgart PAYLOAD_DIR
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <exception>
#include <filesystem>
#include <iostream>

#include "SystemArt.h"
#include "Themes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kgart PAYLOAD_DIR\n";
    return 2;
  }
  try {
    const std::filesystem::path root = argv[1];
    kg::art::writeThemes(root);
    kg::art::writeWidgetBackgrounds(root);
    kg::art::writePluginIcons(root);
    kg::art::writeSettingsProgramImages(root);
  } catch (const std::exception& e) {
    std::cerr << "kgart: " << e.what() << "\n";
    return 1;
  }
  // Hand the font caches back so that leak checkers see a clean exit.
  pango_cairo_font_map_set_default(nullptr);
  cairo_debug_reset_static_data();
  FcFini();
  return 0;
}
