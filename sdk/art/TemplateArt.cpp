// The icon a plugin made by `kgsim new` starts with, in the templates beside
// the payload: a plain one that says "replace me" by being no plugin's own.
#include <KGArt/Generator.h>
#include <KGArt/Icons.h>

int main(int argc, char** argv) {
  return kg::art::runGenerator(argc, argv, [](const kg::art::GeneratorRun& run) {
    kg::art::writeIcon(run.payloadRoot.parent_path() / "templates/plugin", "/art/icon",
                       {kg::art::Glyph::Package, {0.72, 0.74, 0.78}, {0.42, 0.44, 0.5}});
  });
}
