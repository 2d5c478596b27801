/*
 * Decides where the device root lies on the host and turns device paths into places below it.
 * root() picks the folder; resolve() first tries a single kernel walk below the folder held for
 * that root, and only when that walk cannot settle the path does it follow links one by one
 * through walkLinks(), reading absolute targets as device paths. hostPath() joins the result into
 * a host path, and makeDevice() relies on it to create folders behind the var link it has just
 * made. The override set by setRoot() is shared by all threads under a mutex, while root() hands
 * each thread its own copy.
 */
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/LinkWalk.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "RootFolder.h"

namespace fs = std::filesystem;

namespace kg::files {

namespace {

std::mutex rootMutex;
std::optional<fs::path> rootOverride;

// A variable set to an empty string counts as unset, so callers fall through to their next choice.
const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

fs::path homeFolder() {
  if (const char* home = nonEmptyEnv("HOME")) return home;
  if (const passwd* entry = getpwuid(getuid())) return entry->pw_dir;
  return "/";
}

// Works on the text alone: "/a/../b" becomes "/b" without looking at the disk, so links stay
// unresolved. If the working folder cannot be read, the path is only normalized and may stay
// relative.
fs::path makeAbsolute(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

fs::path join(const fs::path& root, const std::vector<std::string>& names) {
  fs::path result = root;
  for (const auto& name : names) result /= name;
  return result;
}

// The names of `target` below `root`, when an absolute symlink target lies inside it.
std::optional<std::vector<std::string>> namesInsideRoot(const fs::path& root,
                                                        const fs::path& target) {
  // Both paths are compared as text, so the root must be canonical already. With root /r, the
  // target /r/var/x gives "var" and "x", while /s gives "../s" and is turned down at its first
  // part.
  fs::path normal = target.lexically_normal();
  fs::path relative = normal.lexically_relative(root);
  if (relative.empty() && normal != root) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& part : relative) {
    std::string name = part.string();
    if (name == "..") return std::nullopt;
    if (!name.empty() && name != ".") names.push_back(name);
  }
  return names;
}

// Where the device path finds a link: in the device, an absolute target
// taken as a path below the root.
LinkAt deviceLinks(const fs::path& root) {
  // The closure holds the root by reference, so it must not outlive the path passed in; resolve()
  // keeps its canonical root alive for the whole walk.
  return [&root](const std::vector<std::string>& names) -> std::optional<std::string> {
    fs::path host = join(root, names);
    struct stat info;
    // An entry that cannot be examined counts as no link, which lets paths with a missing tail
    // resolve.
    if (lstat(host.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
    std::error_code ec;
    fs::path target = fs::read_symlink(host, ec);
    // This target makes the walk fail: it restarts at the root, where the ".." finds no name to
    // take away.
    if (ec) return "/..";
    if (!target.is_absolute()) return target.native();
    auto inside = namesInsideRoot(root, target);
    if (!inside) return "/..";
    std::string path;
    for (const auto& name : *inside) path += "/" + name;
    return path.empty() ? "/" : path;
  };
}

enum class Walk { ToItself, Other, RootReplaced };

// Whether `names` below the root are, right now, either absent or no link at
// all: then they resolve to themselves. The kernel walks them in one call that
// refuses every link and cannot leave the root; a missing tail is looked for
// from its nearest existing folder, as the resolver would find it absent.
Walk walkBelow(const fs::path& deviceRoot, const detail::RootFolder& folder,
               const std::vector<std::string>& names) {
  for (const auto& name : names) {
    // A ".." after a link must apply to the link's target, so such paths are left to the
    // step-by-step walk.
    if (name == "..") return Walk::Other;
  }
  std::string relative;
  for (const auto& name : names) relative += (relative.empty() ? "" : "/") + name;
  if (relative.empty()) return Walk::ToItself;
  bool rootChecked = false;
  for (;;) {
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;  // a final link fails too
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    int fd =
        static_cast<int>(::syscall(SYS_openat2, folder.fd, relative.c_str(), &how, sizeof how));
    if (fd >= 0) {
      ::close(fd);
      return Walk::ToItself;
    }
    // A link on the way, a file used as a folder or a kernel without this call all end here, and
    // the slower walk decides.
    if (errno != ENOENT) return Walk::Other;
    if (!rootChecked) {
      // A missing name may only mean that the held folder was deleted or swapped for another. One
      // check is enough for the whole loop.
      if (detail::rootWasReplaced(deviceRoot, folder)) return Walk::RootReplaced;
      rootChecked = true;
    }
    // For a missing "a/b/c" this tries "a/b", then "a". As soon as one exists free of links, or
    // even "a" is absent, no link can affect the path.
    std::size_t slash = relative.rfind('/');
    if (slash == std::string::npos) return Walk::ToItself;
    relative.resize(slash);
  }
}

}  // namespace

// Asked for at every file access, so it hands out this thread's copy, made
// again only when the root it stands for changes.
const fs::path& root() {
  // The returned reference belongs to this thread and changes when a later call here finds another
  // root; copy it to keep it longer.
  static thread_local fs::path current;
  auto keep = [](const fs::path& root) -> const fs::path& {
    if (current.native() != root.native()) current = root;
    return current;
  };
  {
    std::lock_guard lock(rootMutex);
    if (rootOverride) return keep(*rootOverride);
  }
  if (const char* explicitRoot = nonEmptyEnv("KG_DEVICE_ROOT")) {
    // An absolute root does not depend on the working folder, so its normal
    // form is kept while the variable holds it.
    if (explicitRoot[0] != '/') return keep(makeAbsolute(explicitRoot));
    static thread_local std::string lastValue;
    static thread_local fs::path lastRoot;
    if (lastValue != explicitRoot) {
      lastRoot = makeAbsolute(explicitRoot);
      lastValue = explicitRoot;
    }
    return keep(lastRoot);
  }
  fs::path data;
  // A relative value is ignored, as the XDG rules ask.
  if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
    data = xdg;
  } else {
    data = homeFolder() / ".local/share";
  }
  return keep(makeAbsolute(data / "kestrelgate/device"));
}

void setRoot(const fs::path& newRoot) {
  fs::path absolute = makeAbsolute(newRoot);
  std::lock_guard lock(rootMutex);
  rootOverride = absolute;
  // The environment is changed too, so child processes started later find the same root.
  setenv("KG_DEVICE_ROOT", absolute.c_str(), 1);
}

std::optional<ResolvedPath> resolve(const fs::path& deviceRoot, std::string_view devicePath,
                                    bool followLast) {
  if (devicePath.empty() || devicePath.front() != '/') return std::nullopt;
  // The kernel calls take C strings and would stop at the NUL, reaching a different file than the
  // one named.
  if (devicePath.find('\0') != std::string_view::npos) return std::nullopt;
  std::vector<std::string> names = pathNames(devicePath);
  auto folder = detail::rootFolder(deviceRoot);
  Walk walk = folder ? walkBelow(deviceRoot, *folder, names) : Walk::Other;
  if (walk == Walk::RootReplaced) {
    // Fetched anew once. If the root is replaced yet again, the result is still not ToItself and
    // the link walk below takes over.
    folder = detail::rootFolder(deviceRoot);
    walk = folder ? walkBelow(deviceRoot, *folder, names) : Walk::Other;
  }
  fs::path canonicalRoot;
  if (folder) {
    canonicalRoot = folder->canonical;
  } else {
    std::error_code ec;
    canonicalRoot = fs::weakly_canonical(makeAbsolute(deviceRoot), ec);
    if (ec) return std::nullopt;
  }
  // followLast has no bearing here, as the last name is no link either.
  if (walk == Walk::ToItself) return ResolvedPath{canonicalRoot, std::move(names)};
  ResolvedPath result{canonicalRoot, {}};
  if (!walkLinks(result.names, devicePath, followLast, deviceLinks(canonicalRoot))) {
    return std::nullopt;
  }
  return result;
}

std::string rootKey(const fs::path& deviceRoot) {
  auto folder = detail::rootFolder(deviceRoot);
  if (!folder) return deviceRoot.native();
  // Device and inode tell apart two folders that stood at the same path one after the other. The
  // NUL cannot occur in a path, so the parts cannot run together.
  return deviceRoot.native() + '\0' + std::to_string(folder->device) + ':' +
         std::to_string(folder->inode);
}

std::optional<fs::path> hostPath(const fs::path& deviceRoot, std::string_view devicePath) {
  // The last link is not followed: the host path names the link itself.
  auto resolved = resolve(deviceRoot, devicePath, false);
  if (!resolved) return std::nullopt;
  return join(resolved->root, resolved->names);
}

std::optional<fs::path> hostPath(std::string_view devicePath) {
  return hostPath(root(), devicePath);
}

Outcome makeDevice(const fs::path& deviceRoot) {
  std::error_code ec;
  fs::path base = makeAbsolute(deviceRoot);
  fs::create_directories(base / "private/var", ec);
  if (ec)
    return Outcome::refused("cannot create " + (base / "private/var").string() + ": " +
                            ec.message());
  fs::path var = base / "var";
  // The status is that of the link itself, so a dangling var is seen as existing and then checked
  // by its target.
  auto status = fs::symlink_status(var, ec);
  if (!fs::exists(status)) {
    fs::create_directory_symlink("private/var", var, ec);
    if (ec)
      return Outcome::refused("cannot create the symlink " + var.string() + ": " + ec.message());
  } else if (!fs::is_symlink(status) || fs::read_symlink(var, ec) != "private/var") {
    return Outcome::refused(var.string() + " exists and is not the symlink to private/var");
  }
  // The link must exist by now, so that a folder below /var is created in private/var and not in a
  // real var folder.
  for (const char* folder : kStandardFolders) {
    auto host = hostPath(base, folder);
    if (!host)
      return Outcome::refused(std::string("the device path ") + folder + " leaves the device root");
    fs::create_directories(*host, ec);
    if (ec) return Outcome::refused("cannot create " + host->string() + ": " + ec.message());
  }
  return Outcome::done();
}

}  // namespace kg::files
