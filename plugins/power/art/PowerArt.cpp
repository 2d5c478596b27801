// The Power page's button images in every shipped theme and its plugin icon,
// drawn from the page's own table of buttons.
#include <KGArt/Generator.h>
#include <KGArt/Icons.h>
#include <KGArt/ThemeLooks.h>
#include <Shared/Paths.h>

#include <string_view>
#include <vector>

#include "PowerActions.h"

namespace {

using kg::art::Glyph;

Glyph glyphFor(kg::power::PowerOperation operation) {
  switch (operation) {
    case kg::power::PowerOperation::Lock:
      return Glyph::Lock;
    case kg::power::PowerOperation::Respring:
      return Glyph::Respring;
    case kg::power::PowerOperation::SafeMode:
      return Glyph::SafeMode;
    case kg::power::PowerOperation::Reboot:
      return Glyph::Reboot;
    case kg::power::PowerOperation::PowerDown:
      break;
  }
  return Glyph::TurnOff;
}

}  // namespace

int main(int argc, char** argv) {
  return kg::art::runGenerator(argc, argv, [](const kg::art::GeneratorRun& run) {
    std::vector<kg::art::ButtonImage> images;
    for (const auto& button : kg::power::kPowerButtons) {
      std::string_view file = button.image;
      file.remove_suffix(std::string_view(".png").size());
      images.push_back(
          {std::string(file), glyphFor(button.operation), kg::art::ButtonState::Plain});
    }
    kg::art::writeThemeButtons(run.payloadRoot, kg::shared::themesFolder(),
                               kg::power::kPowerThemeFolder, images);
    if (run.bundleBuilt) {
      kg::art::writeIcon(run.payloadRoot, kg::shared::bundlePathForPlugin("Power") + "/icon",
                         {Glyph::TurnOff, {0.95, 0.35, 0.3}, {0.7, 0.08, 0.08}});
    }
  });
}
