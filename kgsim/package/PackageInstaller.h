#pragma once
// Installing a package into a device root and removing it again, each as one
// transaction. An install checks every member, its dependencies and the free
// space before it changes anything.
#include <filesystem>
#include <string>
#include <vector>

#include "DebPackage.h"

namespace kgsim::package {

struct InstallOptions {
  bool forceDepends = false;
  // The system's own packages take over the files an earlier `kgsim init`
  // copied without recording them.
  bool adoptUnowned = false;
};

struct InstallResult {
  std::string earlierVersion;              // of the same package installed before, if any
  size_t placed = 0;                       // files and links written
  size_t removedOld = 0;                   // files of the earlier version it no longer has
  std::vector<std::string> keptConffiles;  // changed by the user, so not replaced
  std::string forced;                      // the dependency problem --force-depends overrode
};

// Throws PackageError with the reason the package is refused.
InstallResult installPackage(const std::filesystem::path& root, const DebPackage& package,
                             const InstallOptions& options = {});

struct RemoveOptions {
  bool forceDepends = false;
  bool purge = false;  // its conffiles go too
};

struct RemoveResult {
  size_t removed = 0;                      // files and links that went
  std::vector<std::string> keptConffiles;  // left without --purge
  std::string forced;
};

// Removes exactly the files and links the package placed, then the folders it
// made once they are empty; without `purge` its conffiles stay. Throws
// PackageError when it is not installed or others depend on it.
RemoveResult removePackage(const std::filesystem::path& root, const std::string& name,
                           const RemoveOptions& options = {});

// The device path a member name stands for ("./Library/x" is "/Library/x");
// "/" for the archive's own top folder. Throws PackageError for a name that is
// absolute, holds "..", or holds a control character.
std::string memberDevicePath(const std::string& memberName);

// Finishes or undoes an install or removal that a killed kgsim left, unless
// another kgsim is at work on the device: the sentence to tell, if any.
std::optional<std::string> recoverInterrupted(const std::filesystem::path& root);

}  // namespace kgsim::package
