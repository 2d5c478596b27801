/*
 * Runs a drawing function as a command-line program: checks the arguments, calls it and turns the
 * outcome into an exit code, 0 for success, 1 for an exception and 2 for wrong usage.
 */
#include <KGArt/Generator.h>
#include <KGRender/FontCaches.h>

#include <exception>
#include <iostream>
#include <string>

namespace kg::art {

int runGenerator(int argc, char** argv, const std::function<void(const GeneratorRun&)>& draw) {
  const std::string flag = "--bundle-built=";
  GeneratorRun run;
  bool understood = argc == 2 || argc == 3;
  if (argc == 3) {
    const std::string word = argv[2];
    // Only the two exact spellings pass; without the flag, bundleBuilt stays false.
    understood = word == flag + "0" || word == flag + "1";
    run.bundleBuilt = word == flag + "1";
  }
  if (!understood) {
    std::cerr << "usage: " << argv[0] << " PAYLOAD_DIR [--bundle-built=0|1]\n";
    return 2;
  }
  run.payloadRoot = argv[1];
  try {
    draw(run);
  } catch (const std::exception& e) {
    std::cerr << argv[0] << ": " << e.what() << "\n";
    return 1;
  }
  kg::render::releaseFontCaches();
  return 0;
}

}  // namespace kg::art
