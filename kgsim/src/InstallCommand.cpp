#include <KGDeviceFiles/SafeFile.h>
#include <Shared/Paths.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "../package/Transaction.h"
#include "Commands.h"

namespace kgsim {
namespace {

namespace fs = std::filesystem;

// Where bundles are copied before they are swapped in: outside every folder
// the system scans, so a copy that a killed kgsim leaves is never taken for a
// plugin.
constexpr const char* kBundleStaging = "/private/var/tmp/kgsim-bundles";

// Removes what installs whose process is gone left in the staging folder.
void removeAbandonedCopies(const Context& context) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(hostPath(context, kBundleStaging), ec)) {
    std::string name = entry.path().filename().string();
    pid_t pid = static_cast<pid_t>(std::atol(name.substr(name.rfind('.') + 1).c_str()));
    if (pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
    fs::remove_all(entry.path(), ec);
  }
}

// Copies `source` into the staging folder first and swaps it in whole, so
// that a copy that fails (a full disk) leaves the old folder as it was.
void installFolder(const Context& context, const fs::path& source, const std::string& devicePath) {
  std::string folder = devicePath.substr(0, devicePath.rfind('/'));
  std::string name = devicePath.substr(devicePath.rfind('/') + 1);
  removeAbandonedCopies(context);
  std::string staging = std::string(kBundleStaging) + "/" + name + "." + std::to_string(::getpid());
  std::error_code ec;
  auto removeStaging = [&] { fs::remove_all(hostPath(context, staging), ec); };
  removeStaging();
  auto copied = kg::files::makeFolders(folder) && kg::files::makeFolders(kBundleStaging)
                    ? kg::files::copyTree(source, context.root, staging)
                    : kg::Outcome::refused(kg::files::reason(errno));
  if (!copied) {
    removeStaging();
    throw Failure("Cannot copy " + source.string() + " into the device: " + copied.reason() +
                  "; the installed bundle is unchanged.");
  }
  kgsim::package::stopIfAsked("bundle-copied");
  auto parent = kg::files::openParent(devicePath);
  auto stagingParent = kg::files::openParent(staging);
  int at = parent ? parent->folder.get() : -1;
  int from = stagingParent ? stagingParent->folder.get() : -1;
  const char* stagingName = stagingParent ? stagingParent->name.c_str() : "";
  bool swapped = at >= 0 && from >= 0 &&
                 ::renameat2(from, stagingName, at, name.c_str(), RENAME_EXCHANGE) == 0;
  if (!swapped && at >= 0 && from >= 0 && errno == ENOENT) {
    swapped = ::renameat(from, stagingName, at, name.c_str()) == 0;
  }
  if (!swapped) {
    int failure = errno;
    removeStaging();
    throw Failure("Cannot put " + devicePath + " in place: " + std::strerror(failure) + ".");
  }
  removeStaging();  // the old bundle, now under the staging name
}

}  // namespace

std::string installBundle(Context& context, const std::string& given) {
  requireMade(context);
  fs::path bundle = fs::absolute(given);
  while (bundle.filename().empty() && bundle.has_parent_path() && bundle != bundle.root_path()) {
    bundle = bundle.parent_path();
  }
  std::error_code ec;
  if (!fs::is_directory(bundle, ec))
    throw Failure(given + " is neither a bundle folder nor a package file.");
  if (!fs::exists(bundle / "Info.plist", ec))
    throw Failure(given + " has no Info.plist, so it is no bundle.");
  std::string name = bundle.filename().string();
  if (!name.ends_with(".bundle")) name += ".bundle";
  std::string devicePath = kg::shared::pluginsFolder() + name;
  installFolder(context, bundle, devicePath);
  return devicePath;
}

int installCommand(Context& context, const Args& args) {
  std::cout << installBundle(context, args.text(kInstallPath)) << "\n";
  return 0;
}

}  // namespace kgsim
