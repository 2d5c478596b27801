// kgsim install PACKAGE.deb, packages, remove NAME: the device's packages.
#include <Shared/Paths.h>

#include <algorithm>
#include <cstdio>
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

// Control fields come from package authors: nothing in them reaches the
// terminal as a control sequence.
std::string escaped(std::string_view text) {
  // Bytes are tested as unsigned, so UTF-8 text (bytes from 0x80 up) passes through unchanged. A
  // newline, 0x0a, becomes the four visible characters \x0a, which fit the buffer with their
  // closing null.
  std::string out;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

// A bundle that `kgsim install BUNDLE` or --watch copied in belongs to no
// package, so a package of the same bundle is refused until that copy is gone.
std::string unpackagedBundleAdvice(const fs::path& root, const pkg::DebPackage& package) {
  // The result starts with a space because the caller appends it directly after the full stop of
  // its message.
  const std::string plugins = kg::shared::pluginsFolder();
  try {
    auto database = pkg::PackageDatabase::load(root);
    for (const auto& entry : package.entries) {
      std::string_view path = entry.name;
      // Entry names may start with a dot, as in ./P/A.bundle/Info.plist; without it they compare
      // as device paths.
      if (path.starts_with(".")) path.remove_prefix(1);
      // The search starts just past the plugins folder. If that folder were /P/, the path
      // /P/A.bundle/Info.plist would give /P/A.bundle. An entry with no further slash there lies
      // in no bundle's folder and is skipped.
      size_t end = path.find('/', plugins.size());
      if (!path.starts_with(plugins) || end == std::string_view::npos) continue;
      std::string bundle(path.substr(0, end));
      std::error_code ec;
      // The leading slash is cut before joining, because std::filesystem drops the left side when
      // the right side is absolute, and the test would then look at the host's own folders.
      if (fs::is_directory(root / bundle.substr(1), ec) &&
          !database.owner(bundle + "/Info.plist", "")) {
        return " " + bundle.substr(plugins.size()) +
               " is on the device without a package (as `kgsim install BUNDLE` and --watch put "
               "it there): delete " +
               (root / bundle.substr(1)).string() + ", then install the package.";
      }
    }
  } catch (const pkg::PackageError&) {
  }
  // Also reached when the database cannot be loaded. The advice is an extra: a second error here
  // must not replace the refusal that the caller is about to report.
  return "";
}

// Reading and installing have separate handlers, since the package's name and version are known
// only after the first step. A file that cannot be read is therefore reported by its path, a
// refused package by its name and version.
int installPackageCommand(Context& context, const std::string& file, bool forceDepends) {
  pkg::DebPackage package;
  try {
    package = pkg::readDebPackageFile(file);
  } catch (const pkg::PackageError& error) {
    throw Failure(file + " cannot be installed: " + error.what() + ".");
  }
  try {
    auto result = pkg::installPackage(context.root, package, {.forceDepends = forceDepends});
    if (!result.forced.empty()) std::cout << "Forced: " << result.forced << "\n";
    // An empty earlier version means that the package was not there before. With 1.0 on the
    // device, installing 1.0 prints Reinstalled, while 1.1 prints Upgraded and adds the old
    // version in brackets.
    std::string done = result.earlierVersion.empty()              ? "Installed "
                       : result.earlierVersion == package.version ? "Reinstalled "
                                                                  : "Upgraded ";
    std::cout << done << package.name << " " << package.version;
    if (!result.earlierVersion.empty() && result.earlierVersion != package.version)
      std::cout << " (was " << result.earlierVersion << ")";
    std::cout << ": " << result.placed << " files\n";
    for (const auto& kept : result.keptConffiles) {
      std::cout << "Kept " << kept << ", changed on the device, rather than the package's\n";
    }
    // Code from a package is not run on the host; say so rather than skip it quietly.
    for (const auto& script : package.scripts) {
      std::cout << "Not run: its " << script << " script (kgsim runs no maintainer scripts)\n";
    }
  } catch (const pkg::PackageError& error) {
    std::string why = error.what();
    // The case is recognised by the closing words of the error text, so a change to that wording
    // in the installer must be made here too, or the advice silently disappears.
    std::string advice =
        why.ends_with("which no package owns") ? unpackagedBundleAdvice(context.root, package) : "";
    throw Failure(package.name + " " + package.version +
                  " is refused and the device is unchanged: " + why + "." + advice);
  }
  return 0;
}

}  // namespace

int installAnyCommand(Context& context, const Args& args) {
  std::error_code ec;
  // Sorts an argument into package or bundle by what is on disk: a regular file is a package
  // whatever its name, and everything else goes on to the bundle commands. The options that suit
  // only one kind are refused on the other's path.
  const std::string& file = args.text(kInstallPath);
  bool forceDepends = args.has("--force-depends");
  bool watch = args.has("--watch");
  if (fs::is_regular_file(file, ec)) {
    if (watch) throw Failure("--watch is for bundles, which a build makes, not packages.");
    requireMade(context);
    return installPackageCommand(context, file, forceDepends);
  }
  // Without this test a mistyped package name would be treated as a bundle. A folder whose name
  // ends in .deb does exist, so it passes on as a bundle.
  if (file.ends_with(".deb") && !fs::exists(file, ec)) {
    throw Failure("There is no package file " + file + ".");
  }
  if (forceDepends) throw Failure("--force-depends is for packages, not bundles.");
  if (watch) return watchCommand(context, file);
  return installCommand(context, args);
}

int packagesCommand(Context& context, const Args& args) {
  requireMade(context);
  pkg::PackageDatabase database;
  try {
    database = pkg::PackageDatabase::load(context.root);
  } catch (const pkg::PackageError& error) {
    throw Failure(std::string("The installed packages cannot be listed: ") + error.what() + ".");
  }
  // JSON comes before the test for an empty database, so a script gets an empty list rather than a
  // sentence. Absent control fields become empty strings, which gives every object the same four
  // keys.
  if (args.has("--json")) {
    kg::json::Value::Array list;
    for (const auto& [name, package] : database.packages()) {
      list.push_back(
          kg::json::Value::Object{{"package", name},
                                  {"version", package.status.get("Version").value_or("")},
                                  {"name", package.status.get("Name").value_or("")},
                                  {"status", package.status.get("Status").value_or("")}});
    }
    std::cout << kg::json::write(list, 1) << "\n";
    return 0;
  }
  if (database.packages().empty()) {
    std::cout << "No packages are installed.\n";
    return 0;
  }
  // The longest name sets the column, so the padding below cannot go negative: with a width of 5,
  // a name of 3 letters is followed by 4 spaces.
  size_t width = 0;
  for (const auto& [name, package] : database.packages()) width = std::max(width, name.size());
  for (const auto& [name, package] : database.packages()) {
    std::cout << name << std::string(width + 2 - name.size(), ' ')
              << escaped(package.status.get("Version").value_or("")) << "  "
              << escaped(package.status.get("Name").value_or(""))
              << (package.installed() ? "" : "  (only its conffiles are left)") << "\n";
  }
  return 0;
}

int removeCommand(Context& context, const Args& args) {
  const std::string& name = args.text("PACKAGE");
  requireMade(context);
  try {
    // Both options are taken straight from the command line. Nothing is printed until the removal
    // has returned, so a refused one shows only its failure.
    auto result = pkg::removePackage(
        context.root, name,
        {.forceDepends = args.has("--force-depends"), .purge = args.has("--purge")});
    if (!result.forced.empty()) std::cout << "Forced: " << result.forced << "\n";
    std::cout << "Removed " << name << ": " << result.removed << " files\n";
    for (const auto& kept : result.keptConffiles) {
      std::cout << "Kept its conffile " << kept << " (--purge removes it)\n";
    }
  } catch (const pkg::PackageError& error) {
    throw Failure(name + " cannot be removed: " + error.what() + ".");
  }
  return 0;
}

// Problems are reported on standard error and not thrown, so the command that follows still runs
// and its standard output, JSON for instance, stays free of these messages. Only a PackageError is
// held back like this.
void finishInterruptedPackageWork(const Context& context) {
  try {
    if (auto done = pkg::recoverInterrupted(context.root)) std::cerr << "kgsim: " << *done << "\n";
  } catch (const pkg::PackageError& error) {
    std::cerr << "kgsim: an interrupted install or removal cannot be finished: " << error.what()
              << ".\n";
  }
}

}  // namespace kgsim
