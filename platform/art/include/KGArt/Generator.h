#pragma once
// The program around a deliverable's art: `NAME PAYLOAD_DIR [--bundle-built=0|1]`
// draws into the payload tree, laid out by device paths, at build time.
#include <filesystem>
#include <functional>

namespace kg::art {

struct GeneratorRun {
  std::filesystem::path payloadRoot;
  // Whether the build makes the deliverable's bundle: a plugin's icon alone
  // would make a folder that registers as a plugin without code.
  bool bundleBuilt = false;
};

int runGenerator(int argc, char** argv, const std::function<void(const GeneratorRun&)>& draw);

}  // namespace kg::art
