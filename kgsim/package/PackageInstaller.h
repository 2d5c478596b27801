#pragma once
// Installing a package into a device root and removing it again. An install
// checks every member before it changes anything, so a package that is
// refused leaves the device as it was.
#include <filesystem>
#include <string>

#include "DebPackage.h"

namespace kgsim::package {

struct InstallResult {
  std::string earlierVersion;  // of the same package installed before, if any
  size_t placed = 0;           // files and links written
  size_t removedOld = 0;       // files of the earlier version it no longer has
};

// Throws PackageError with the reason the package is refused.
InstallResult installPackage(const std::filesystem::path& root, const DebPackage& package);

// Removes exactly the files and links the package placed, then the folders it
// made once they are empty. Returns how many files and links went. Throws
// PackageError when it is not installed.
size_t removePackage(const std::filesystem::path& root, const std::string& name);

// The device path a member name stands for ("./Library/x" is "/Library/x");
// "/" for the archive's own top folder. Throws PackageError for a name that is
// absolute, holds "..", or holds a control character.
std::string memberDevicePath(const std::string& memberName);

}  // namespace kgsim::package
