// The Comm page's button images in every shipped theme and its plugin icon,
// drawn from the page's own table of pictures.
#include <KGArt/Generator.h>
#include <KGArt/Icons.h>
#include <KGArt/ThemeLooks.h>
#include <Shared/Paths.h>

#include <string>
#include <string_view>
#include <vector>

#include "CommImages.h"

namespace {

using kg::art::ButtonState;
using kg::art::Glyph;

constexpr Glyph kToggleGlyphs[] = {Glyph::Airplane, Glyph::Data, Glyph::Bluetooth, Glyph::Location,
                                   Glyph::WiFi};
static_assert(std::size(kToggleGlyphs) == kg::comm::kToggleImages.size());

std::string stem(std::string_view file) {
  file.remove_suffix(std::string_view(".png").size());
  return std::string(file);
}

}  // namespace

int main(int argc, char** argv) {
  return kg::art::runGenerator(argc, argv, [](const kg::art::GeneratorRun& run) {
    std::vector<kg::art::ButtonImage> images;
    for (std::size_t tag = 0; tag < kg::comm::kToggleImages.size(); ++tag) {
      images.push_back(
          {stem(kg::comm::kToggleImages[tag].on), kToggleGlyphs[tag], ButtonState::On});
      images.push_back(
          {stem(kg::comm::kToggleImages[tag].off), kToggleGlyphs[tag], ButtonState::Off});
    }
    images.push_back({stem(kg::comm::kPhoneImage), Glyph::Phone, ButtonState::Plain});
    kg::art::writeThemeButtons(run.payloadRoot, kg::shared::themesFolder(),
                               kg::comm::kCommThemeFolder, images);
    if (run.bundleBuilt) {
      kg::art::writeIcon(run.payloadRoot, kg::shared::bundlePathForPlugin("Comm") + "/icon",
                         {Glyph::WiFi, {0.35, 0.7, 1.0}, {0.05, 0.35, 0.8}});
    }
  });
}
