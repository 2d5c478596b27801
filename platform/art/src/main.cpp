// Draws the system's own images into a payload tree: kgart PAYLOAD_DIR
#include <KGArt/Generator.h>

#include "SystemArt.h"

int main(int argc, char** argv) {
  return kg::art::runGenerator(argc, argv, [](const kg::art::GeneratorRun& run) {
    kg::art::writeWidgetBackgrounds(run.payloadRoot);
    kg::art::writeSpringBoardArt(run.payloadRoot);
  });
}
