// kgsim install PACKAGE.deb, packages, remove NAME: the device's packages.
#include <algorithm>
#include <iostream>

#include "../package/DebPackage.h"
#include "../package/PackageDatabase.h"
#include "../package/PackageError.h"
#include "../package/PackageInstaller.h"
#include "Commands.h"

namespace kgsim {
namespace {

namespace fs = std::filesystem;
namespace pkg = kgsim::package;

int installPackageCommand(Context& context, const std::string& file) {
  pkg::DebPackage package;
  try {
    package = pkg::readDebPackageFile(file);
  } catch (const pkg::PackageError& error) {
    throw Failure(file + " cannot be installed: " + error.what() + ".");
  }
  try {
    auto result = pkg::installPackage(context.root, package);
    std::string done = result.earlierVersion.empty()              ? "Installed "
                       : result.earlierVersion == package.version ? "Reinstalled "
                                                                  : "Upgraded ";
    std::cout << done << package.name << " " << package.version;
    if (!result.earlierVersion.empty() && result.earlierVersion != package.version)
      std::cout << " (was " << result.earlierVersion << ")";
    std::cout << ": " << result.placed << " files\n";
    // Code from a package is not run on the host; say so rather than skip it quietly.
    for (const auto& script : package.scripts) {
      std::cout << "Not run: its " << script << " script (kgsim runs no maintainer scripts)\n";
    }
  } catch (const pkg::PackageError& error) {
    throw Failure(package.name + " " + package.version +
                  " is refused and the device is unchanged: " + error.what() + ".");
  }
  return 0;
}

}  // namespace

int installAnyCommand(Context& context, const Args& args) {
  std::error_code ec;
  const std::string& file = args.text(kInstallPath);
  if (fs::is_regular_file(file, ec)) {
    requireMade(context);
    return installPackageCommand(context, file);
  }
  if (file.ends_with(".deb") && !fs::exists(file, ec)) {
    throw Failure("There is no package file " + file + ".");
  }
  return installCommand(context, args);
}

int packagesCommand(Context& context, const Args&) {
  requireMade(context);
  pkg::PackageDatabase database;
  try {
    database = pkg::PackageDatabase::load(context.root);
  } catch (const pkg::PackageError& error) {
    throw Failure(std::string("The installed packages cannot be listed: ") + error.what() + ".");
  }
  if (database.packages().empty()) {
    std::cout << "No packages are installed.\n";
    return 0;
  }
  size_t width = 0;
  for (const auto& [name, package] : database.packages()) width = std::max(width, name.size());
  for (const auto& [name, package] : database.packages()) {
    std::cout << name << std::string(width + 2 - name.size(), ' ')
              << package.status.get("Version").value_or("") << "  "
              << package.status.get("Name").value_or("") << "\n";
  }
  return 0;
}

int removeCommand(Context& context, const Args& args) {
  const std::string& name = args.text("PACKAGE");
  requireMade(context);
  try {
    size_t removed = pkg::removePackage(context.root, name);
    std::cout << "Removed " << name << ": " << removed << " files\n";
  } catch (const pkg::PackageError& error) {
    throw Failure(name + " cannot be removed: " + error.what() + ".");
  }
  return 0;
}

}  // namespace kgsim
