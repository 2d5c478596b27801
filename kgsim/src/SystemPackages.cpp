/*
 * Fills a device's root from a payload folder and a folder of .deb packages. Every package is read
 * first, because the paths of their files decide which parts of the payload are left out. The rest
 * of the payload is then copied, and the packages are installed in the order of their file names.
 * A package that cannot be read stops the work before anything is copied.
 */
#include "SystemPackages.h"

#include <KGDeviceFiles/SafeFile.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

#include "../package/DebPackage.h"
#include "../package/PackageError.h"
#include "../package/PackageInstaller.h"
#include "Device.h"

namespace kgsim {

namespace fs = std::filesystem;
namespace pkg = kgsim::package;

namespace {

std::vector<pkg::DebPackage> readPackages(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // If the folder cannot be opened, the iterator is already at its end and the result is an empty
  // list, not an error.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".deb" && entry.is_regular_file(ec)) files.push_back(entry);
  }
  // A directory is listed in no fixed order; sorting makes each run install in the same one.
  std::sort(files.begin(), files.end());
  std::vector<pkg::DebPackage> packages;
  for (const fs::path& file : files) {
    try {
      packages.push_back(pkg::readDebPackageFile(file));
    } catch (const pkg::PackageError& error) {
      throw Failure("The system package " + file.string() + " cannot be read: " + error.what() +
                    ".");
    }
  }
  return packages;
}

void copyExcept(const fs::path& payload, const fs::path& root, const std::set<std::string>& held) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(payload, ec), end; !ec && it != end; it.increment(ec)) {
    std::string devicePath = "/" + it->path().lexically_relative(payload).generic_string();
    // is_directory follows links, so a link to a folder is ruled out here and goes on to be copied
    // like a file.
    bool folder = it->is_directory(ec) && !it->is_symlink(ec);
    if (folder) {
      // Folders come with their files; only an empty one is made on its own.
      if (fs::is_empty(it->path(), ec) && !kg::files::makeFolders(root, devicePath)) {
        throw Failure("Cannot make the folder " + devicePath + " in the device.");
      }
      continue;
    }
    if (held.count(devicePath)) continue;
    // For /usr/lib/x the parent is /usr/lib; for /x it is empty and stands for the root.
    std::string parent = devicePath.substr(0, devicePath.rfind('/'));
    auto copied = kg::files::makeFolders(root, parent.empty() ? "/" : parent)
                      ? kg::files::copyTree(it->path(), root, devicePath)
                      : kg::Outcome::refused(kg::files::reason(errno));
    if (!copied) {
      throw Failure("Cannot copy " + it->path().string() + " into the device: " + copied.reason() +
                    ".");
    }
  }
  if (ec) throw Failure("Cannot read " + payload.string() + ": " + ec.message() + ".");
}

}  // namespace

void installPayload(const fs::path& root, const fs::path& payload, const fs::path& packages) {
  std::vector<pkg::DebPackage> system = readPackages(packages);
  std::set<std::string> held;
  for (const pkg::DebPackage& package : system) {
    for (const pkg::TarEntry& entry : package.entries) {
      // Folders are left out, since many packages and the payload may share them. The device path
      // must have the form that copyExcept builds, a slash and then the relative path, or the
      // lookup there misses.
      if (entry.type != pkg::TarEntry::Type::Folder) held.insert(pkg::memberDevicePath(entry.name));
    }
  }
  copyExcept(payload, root, held);
  // They depend on one another and come as a whole; files an earlier init
  // copied without recording them are taken over.
  for (const pkg::DebPackage& package : system) {
    try {
      pkg::installPackage(root, package, {.forceDepends = true, .adoptUnowned = true});
    } catch (const pkg::PackageError& error) {
      throw Failure("The system package " + package.name + " cannot be installed: " + error.what() +
                    ".");
    }
  }
}

}  // namespace kgsim
