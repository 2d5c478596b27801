// Writes kgsim's manual page and bash completion from the verb table:
// kgsim-docs VERSION FOLDER makes FOLDER/kgsim.1 and FOLDER/kgsim.bash.
#include <KGControl/VerbDocs.h>

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kgsim-docs VERSION FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[2];
  std::ofstream man(folder / "kgsim.1");
  man << kg::control::manPage(argv[1]);
  std::ofstream completion(folder / "kgsim.bash");
  completion << kg::control::bashCompletion();
  man.close();
  completion.close();
  if (!man || !completion) {
    std::cerr << "kgsim-docs: cannot write into " << folder.string() << "\n";
    return 1;
  }
  return 0;
}
