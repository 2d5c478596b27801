// Draws every built-in image of the system into a payload tree laid out by
// device paths: kgart PAYLOAD_DIR [--plugins=Name,Name,...]
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "SystemArt.h"
#include "Themes.h"

int main(int argc, char** argv) {
  const std::string pluginsFlag = "--plugins=";
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]).rfind(pluginsFlag, 0) != 0)) {
    std::cerr << "usage: kgart PAYLOAD_DIR [--plugins=Name,Name,...]\n";
    return 2;
  }
  std::set<std::string> plugins;
  if (argc == 3) {
    std::stringstream list(std::string(argv[2]).substr(pluginsFlag.size()));
    for (std::string name; std::getline(list, name, ',');) {
      if (!name.empty()) plugins.insert(name);
    }
  }
  try {
    const std::filesystem::path root = argv[1];
    kg::art::writeThemes(root);
    kg::art::writeWidgetBackgrounds(root);
    kg::art::writePluginIcons(root, plugins);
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
