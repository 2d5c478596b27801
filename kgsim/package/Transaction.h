#pragma once
// One install or removal as one change of the device. The intent record goes
// into the database folder first; new files are written into a staging folder
// beside it, which nothing of the system scans; then every file is renamed
// into place, what it replaces kept aside, and the record marks the change
// made before the database follows. A transaction that fails, or whose
// process is killed at any moment, is undone on the spot or by the next
// kgsim call on the device (recoverTransaction), or, once marked made, is
// finished there: the device is always as before it or as after it.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DebPackage.h"

namespace kgsim::package {

struct Step {
  // MakeFolder makes a folder that is not there; Place puts a staged file or
  // link in place, keeping what it replaces aside; Take moves a file or link
  // aside; DropFolder removes a folder, once all is done, if it is empty.
  enum class Kind { MakeFolder, Place, Take, DropFolder };
  Kind kind;
  std::string path;  // a real device path
  mode_t mode = 0;   // of a folder made
};

class Transaction {
 public:
  // Writes the intent record; `what` says what it is ("install of NAME
  // VERSION", "removal of NAME").
  // Throws PackageError.
  Transaction(const std::filesystem::path& root, const std::string& what, std::vector<Step> steps);
  // Drops what was staged unless it was committed.
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // What Place step `step` puts in place. Throw PackageError.
  void stageFile(size_t step, mode_t mode, const ReadData& read);
  void stageLink(size_t step, const std::string& target);
  // The database as it is after: its status file, and the package's list
  // (nothing when the package goes).
  void stageDatabase(const std::string& status, const std::optional<std::string>& list);

  // Renames everything into place and updates the database. On failure it
  // undoes what it did and throws PackageError.
  void commit();

 private:
  std::filesystem::path root_;
  std::string what_;
  std::vector<Step> steps_;
  int staging_ = -1;
  size_t staged_ = 0;
  bool done_ = false;
};

// Finishes or undoes what a killed kgsim left on the device at `root`: the
// sentence to tell the user, or nothing when there was nothing to do. The
// caller holds the device's lock.
std::optional<std::string> recoverTransaction(const std::filesystem::path& root);

// Stops the process at a named moment when KG_PACKAGE_STOP_AT names it
// ("placing:100" stops after 100 renames, "bundle-copied" once a bundle is
// copied but not yet swapped in): the tests' way to kill an install at a
// chosen point.
void stopIfAsked(const char* point, size_t count = 0);

}  // namespace kgsim::package
