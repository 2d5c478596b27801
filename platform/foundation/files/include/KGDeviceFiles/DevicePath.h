#pragma once
// The simulated device's file system lives in one host folder, the device
// root. Device paths ("/private/var/mobile/...", "/Library/...") are resolved
// under it; nothing outside the root is ever reached through a device path.
#include <KGCore/Outcome.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::files {

// KG_DEVICE_ROOT, else $XDG_DATA_HOME/kestrelgate/device, else
// ~/.local/share/kestrelgate/device. Always absolute. The reference is this
// thread's, and holds the root of the next call to root() on the thread.
const std::filesystem::path& root();

// Process-wide override of root(); also exported as KG_DEVICE_ROOT so that
// child processes use the same device.
void setRoot(const std::filesystem::path& root);

// Tells devices apart for what is kept per device in a process: the root's
// path and the identity of its folder as it was opened (a root removed and
// made again at the same path is told apart once a file access below it
// fails). Costs no call to the system once the root is open.
std::string rootKey(const std::filesystem::path& root);

// The host path of an absolute device path under root(). Intermediate symlinks
// are followed inside the root (so "/var/..." lands in "private/var/..."); the
// last component is kept as named, so a symlink there is itself the item, but
// it must point inside the root too. Nothing when the path is empty, relative,
// holds a NUL byte, or would leave the root through ".." or a symlink.
std::optional<std::filesystem::path> hostPath(std::string_view devicePath);
// The same under an explicit root.
std::optional<std::filesystem::path> hostPath(const std::filesystem::path& root,
                                              std::string_view devicePath);

// A device path resolved: the canonical root and the names below it, none of
// them a symlink at the time of resolution except, when the last link is not
// followed, the last.
struct ResolvedPath {
  std::filesystem::path root;
  std::vector<std::string> names;
};
// As hostPath; with `followLast` a final symlink is followed too.
std::optional<ResolvedPath> resolve(const std::filesystem::path& root, std::string_view devicePath,
                                    bool followLast);

// The folders every device has, as device paths.
inline constexpr const char* kStandardFolders[] = {
    "/private/var/mobile/Library/Preferences",
    "/Library/Application Support",
    "/Library/MobileSubstrate/DynamicLibraries",
    "/System/Library/WeeAppPlugins",
    "/Applications",
    "/private/var/log",
};

// Creates the standard folders under `root` and the symlink "/var" ->
// "private/var". Idempotent; refused when a folder cannot be made or "/var"
// exists as something else.
Outcome makeDevice(const std::filesystem::path& root);

}  // namespace kg::files
