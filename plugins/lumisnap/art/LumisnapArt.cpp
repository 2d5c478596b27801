// The Lumisnap page's button images in every shipped theme and its plugin
// icon, drawn from the page's own table of pictures.
#include <KGArt/Generator.h>
#include <KGArt/Icons.h>
#include <KGArt/ThemeLooks.h>
#include <Shared/Paths.h>

#include <string>
#include <string_view>
#include <vector>

#include "LumisnapImages.h"

namespace {

using kg::art::Glyph;

kg::art::ButtonImage image(std::string_view file, Glyph glyph) {
  file.remove_suffix(std::string_view(".png").size());
  return {std::string(file), glyph, kg::art::ButtonState::Plain};
}

}  // namespace

int main(int argc, char** argv) {
  return kg::art::runGenerator(argc, argv, [](const kg::art::GeneratorRun& run) {
    const std::vector<kg::art::ButtonImage> images = {
        image(kg::lumisnap::kTorchImage, Glyph::Flash),
        image(kg::lumisnap::kPhotoImage, Glyph::Photo),
        image(kg::lumisnap::kVideoImage, Glyph::Video),
    };
    kg::art::writeThemeButtons(run.payloadRoot, kg::shared::themesFolder(),
                               kg::lumisnap::kLumisnapThemeFolder, images);
    if (run.bundleBuilt) {
      kg::art::writeIcon(run.payloadRoot, kg::shared::bundlePathForPlugin("Lumisnap") + "/icon",
                         {Glyph::Flash, {1.0, 0.8, 0.25}, {0.9, 0.45, 0.0}});
    }
  });
}
