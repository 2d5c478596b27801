// The Vitals plugin's icon.
#include <KGArt/Generator.h>
#include <KGArt/Icons.h>
#include <Shared/Paths.h>

int main(int argc, char** argv) {
  return kg::art::runGenerator(argc, argv, [](const kg::art::GeneratorRun& run) {
    if (run.bundleBuilt) {
      kg::art::writeIcon(run.payloadRoot, kg::shared::bundlePathForPlugin("Vitals") + "/icon",
                         {kg::art::Glyph::Pulse, {0.4, 0.9, 0.5}, {0.05, 0.55, 0.2}});
    }
  });
}
