/*
 * Puts the package tools' error handling on top of the kg::files functions, which take a device
 * root and a device path. Failures become PackageError with the device path in the message;
 * realDevicePath() instead answers with nothing, and so does readDeviceFile() for an absent file.
 */
#include "DeviceFiles.h"

#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/SafeFile.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "PackageError.h"

namespace kgsim::package {

namespace fs = std::filesystem;

fs::path resolveUnder(const fs::path& root, std::string_view devicePath) {
  auto path = kg::files::hostPath(root, devicePath);
  if (!path) throw PackageError(std::string(devicePath) + " leads out of the device root");
  return *path;
}

std::optional<std::string> realDevicePath(const fs::path& root, std::string_view devicePath,
                                          bool followLast) {
  auto resolved = kg::files::resolve(root, devicePath, followLast);
  if (!resolved) return std::nullopt;
  std::string path;
  // The names "private" and "var" give "/private/var"; no names at all means the root itself, "/".
  for (const std::string& name : resolved->names) path += "/" + name;
  return path.empty() ? "/" : path;
}

std::optional<std::string> readDeviceFile(const fs::path& root, std::string_view devicePath) {
  kg::files::UniqueFd fd(kg::files::openFile(root, devicePath, O_RDONLY | O_NOFOLLOW));
  if (!fd) {
    // Just a missing file counts as nothing; other reasons, such as denied access, are errors, so
    // a caller does not mistake them for absence.
    if (errno == ENOENT) return std::nullopt;
    throw PackageError("cannot read " + std::string(devicePath) + ": " + kg::files::reason(errno));
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    // A signal interrupted the read before any byte came, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      throw PackageError("cannot read " + std::string(devicePath) + ": " +
                         kg::files::reason(errno));
    }
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

void writeDeviceFile(const fs::path& root, std::string_view devicePath, std::string_view bytes,
                     mode_t mode) {
  // "/a/b" gives "/a", while "/b" gives an empty string, which stands for "/" below.
  std::string folder(devicePath.substr(0, devicePath.rfind('/')));
  // The folders must exist before the parent can be opened. Each step runs only if the one before
  // it succeeded, and the message takes its reason from errno.
  auto parent = kg::files::makeFolders(root, folder.empty() ? "/" : folder)
                    ? kg::files::openParent(root, devicePath)
                    : std::nullopt;
  if (!parent || !kg::files::replaceAtomically(parent->folder.get(), parent->name, bytes.data(),
                                               bytes.size(), mode)) {
    throw PackageError("cannot write " + std::string(devicePath) + ": " + kg::files::reason(errno));
  }
}

}  // namespace kgsim::package
