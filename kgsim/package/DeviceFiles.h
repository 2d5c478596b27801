#pragma once
// The few file operations the package tools need under a device root. Every
// device path is resolved inside the root; a path that would leave it fails.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kgsim::package {

// The host path of a device path under `root`; throws PackageError when the
// path leads out of the root.
std::filesystem::path resolveUnder(const std::filesystem::path& root, std::string_view devicePath);

// What a device path names, as a device path without links: its folders'
// links are followed the way the device follows them ("/var/lib/x" is
// "/private/var/lib/x"), and with `followLast` its last name's too. Nothing
// when it leads out of the root.
std::optional<std::string> realDevicePath(const std::filesystem::path& root,
                                          std::string_view devicePath, bool followLast = false);

// The whole file, or nothing when there is none. Throws PackageError.
std::optional<std::string> readDeviceFile(const std::filesystem::path& root,
                                          std::string_view devicePath);

// Replaces the file whole (a new file beside it, renamed over it), making its
// folders first. Throws PackageError.
void writeDeviceFile(const std::filesystem::path& root, std::string_view devicePath,
                     std::string_view bytes, mode_t mode = 0644);

}  // namespace kgsim::package
