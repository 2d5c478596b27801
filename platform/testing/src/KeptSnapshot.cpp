#include <KGTesting/KeptSnapshot.h>

#include <cstdlib>

namespace kg::testing {

void keepSnapshot(const std::filesystem::path& file) {
  const char* keep = std::getenv("KG_KEEP_SNAPSHOTS");
  if (!keep || !*keep) return;
  std::filesystem::path folder(keep);
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(file, folder / file.filename(),
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace kg::testing
