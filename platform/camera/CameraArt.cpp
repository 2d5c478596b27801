// The Camera's icon on the home screen.
#include <KGArt/Generator.h>
#include <KGArt/Icons.h>
#include <KGArt/Payload.h>

int main(int argc, char** argv) {
  return kg::art::runGenerator(argc, argv, [](const kg::art::GeneratorRun& run) {
    const kg::art::Icon icon{kg::art::Glyph::Photo, {0.78, 0.8, 0.84}, {0.36, 0.38, 0.43}};
    kg::art::emitBothScales(run.payloadRoot, "/Applications/Camera.app/icon", 57, 57,
                            [&](cairo_t* cr) { kg::art::drawIcon(cr, 57, icon); });
  });
}
