#include "PackageInstaller.h"

#include <KGFoundation/DevicePath.h>
#include <KGFoundation/SafeFile.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "DeviceFiles.h"
#include "PackageDatabase.h"
#include "PackageError.h"

namespace kgsim::package {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDatabaseFolder = "/private/var/lib/dpkg";

std::vector<std::string> components(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

std::string joined(const std::vector<std::string>& parts, size_t count) {
  std::string path;
  for (size_t i = 0; i < count; ++i) path += "/" + parts[i];
  return path.empty() ? "/" : path;
}

bool within(std::string_view path, std::string_view folder) {
  return path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
}

// Installs and removals of one device take turns.
class DeviceLock {
 public:
  explicit DeviceLock(const fs::path& root)
      : fd_(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) throw PackageError("cannot open the device root " + root.string());
    ::flock(fd_, LOCK_EX);
  }
  ~DeviceLock() { ::close(fd_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  int fd_;
};

struct Item {
  std::string devicePath;
  TarEntry::Type type;
  std::uint32_t mode;
  std::string linkTarget;
  std::string_view data;
};

// A link's target as a path relative to its folder, so that the device keeps
// its meaning wherever its root lies; throws when it would leave the root.
// The target is followed from the folder the link really lands in, which a
// link of the device on the way may make shallower than its device path.
std::string deviceLinkTarget(const fs::path& root, const std::string& linkPath,
                             const std::string& target) {
  auto refuse = [&] {
    return PackageError("the symbolic link " + linkPath + " points to " + target +
                        ", outside the device root");
  };
  if (target.empty()) throw refuse();
  std::vector<std::string> parts = components(linkPath);
  auto folderHost = kg::device::hostPath(root, joined(parts, parts.size() - 1));
  if (!folderHost) throw refuse();
  std::error_code ec;
  fs::path real =
      fs::weakly_canonical(*folderHost, ec).lexically_relative(fs::weakly_canonical(root, ec));
  if (ec || real.empty() || *real.begin() == "..") throw refuse();
  std::vector<std::string> folder = components(real.string());
  std::vector<std::string> resolved = target.front() == '/' ? std::vector<std::string>{} : folder;
  for (const std::string& part : components(target)) {
    if (part != "..") {
      resolved.push_back(part);
    } else if (resolved.empty()) {
      throw refuse();
    } else {
      resolved.pop_back();
    }
  }
  if (!kg::device::hostPath(root, joined(resolved, resolved.size()))) throw refuse();
  if (target.front() != '/') return target;
  // An absolute target names a device path: climb from the real folder to the root.
  std::string relative;
  for (size_t i = 0; i < folder.size(); ++i) relative += "../";
  for (const std::string& part : resolved) relative += part + "/";
  if (!relative.empty()) relative.pop_back();
  return relative.empty() ? "." : relative;
}

std::vector<Item> plan(const fs::path& root, const DebPackage& package,
                       const PackageDatabase& database) {
  std::vector<Item> items;
  std::set<std::string> seen;
  for (const TarEntry& entry : package.entries) {
    std::string path = memberDevicePath(entry.name);
    if (path == "/") continue;
    auto refuse = [&](const std::string& why) {
      return PackageError("member " + path + " " + why);
    };
    if (entry.type == TarEntry::Type::Other)
      throw refuse("is a device, FIFO or other special file, which packages may not hold");
    if (entry.type == TarEntry::Type::HardLink)
      throw refuse("is a hard link, which kgsim does not install");
    if (!seen.insert(path).second) throw refuse("appears twice");
    if (within(path, kDatabaseFolder)) throw refuse("would change the device's package database");
    auto host = kg::device::hostPath(root, path);
    if (!host) throw refuse("leads through a symbolic link out of the device root");
    Item item{path, entry.type, entry.mode & 0777, "", entry.data};
    if (entry.type == TarEntry::Type::SymbolicLink) {
      item.linkTarget = deviceLinkTarget(root, path, entry.linkTarget);
    }
    std::error_code ec;
    auto status = fs::symlink_status(*host, ec);
    bool exists = fs::exists(status);
    if (entry.type == TarEntry::Type::Folder) {
      if (exists && !fs::is_directory(*host, ec))
        throw refuse("is a folder in the package but a file on the device");
    } else {
      if (fs::is_directory(status))
        throw refuse("is a file in the package but a folder on the device");
      if (auto owner = database.owner(path, package.name))
        throw refuse("belongs to the installed package " + *owner);
    }
    items.push_back(std::move(item));
  }
  // Nothing may lie below a file or link of the same package, in either order.
  std::map<std::string, TarEntry::Type> leaves;
  for (const Item& item : items) {
    if (item.type != TarEntry::Type::Folder) leaves[item.devicePath] = item.type;
  }
  for (const Item& item : items) {
    std::vector<std::string> parts = components(item.devicePath);
    for (size_t i = 1; i < parts.size(); ++i) {
      auto leaf = leaves.find(joined(parts, i));
      if (leaf == leaves.end()) continue;
      throw PackageError("member " + item.devicePath +
                         (leaf->second == TarEntry::Type::SymbolicLink
                              ? " leads through the package's own symbolic link "
                              : " lies inside the package's own file ") +
                         leaf->first);
    }
  }
  return items;
}

std::string stagedName(const std::string& name) {
  return "." + name + ".kgsim-new";
}

// Everything is written beside its place first, in folders opened without
// following links; only when all of it is written do the renames put it there.
class Staging {
 public:
  explicit Staging(const fs::path& root) : root_(root) {}
  ~Staging() {
    if (committed_) return;
    for (const std::string& path : staged_) {
      if (auto parent = kg::device::openParent(root_, path)) {
        ::unlinkat(parent->folder.get(), stagedName(parent->name).c_str(), 0);
      }
    }
    std::error_code ec;
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) {
      if (auto host = kg::device::hostPath(root_, *it)) fs::remove(*host, ec);
    }
  }

  void folder(const std::string& devicePath) {
    std::vector<std::string> parts = components(devicePath);
    for (size_t i = 1; i <= parts.size(); ++i) {
      std::string path = joined(parts, i);
      std::error_code ec;
      if (fs::is_directory(resolveUnder(root_, path), ec)) continue;
      if (!kg::device::makeFolders(root_, path)) {
        throw PackageError("cannot make the folder " + path + ": " + kg::device::reason(errno));
      }
      madeFolders_.push_back(path);
    }
  }

  void file(const Item& item) {
    std::vector<std::string> parts = components(item.devicePath);
    folder(joined(parts, parts.size() - 1));
    auto parent = kg::device::openParent(root_, item.devicePath);
    if (!parent) throw PackageError(item.devicePath + " leads out of the device root");
    int dir = parent->folder.get();
    std::string staged = stagedName(parent->name);
    ::unlinkat(dir, staged.c_str(), 0);
    bool ok = false;
    if (item.type == TarEntry::Type::SymbolicLink) {
      ok = ::symlinkat(item.linkTarget.c_str(), dir, staged.c_str()) == 0;
    } else {
      kg::device::UniqueFd fd(::openat(dir, staged.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      ok = static_cast<bool>(fd);
      for (size_t at = 0; ok && at < item.data.size();) {
        ssize_t n = ::write(fd.get(), item.data.data() + at, item.data.size() - at);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) at += static_cast<size_t>(n);
      }
      ok = ok && ::fchmod(fd.get(), item.mode ? item.mode : 0644) == 0;
    }
    if (!ok) {
      throw PackageError("cannot write " + item.devicePath + ": " + kg::device::reason(errno));
    }
    staged_.push_back(item.devicePath);
  }

  void commit() {
    for (const std::string& path : staged_) {
      auto parent = kg::device::openParent(root_, path);
      if (!parent || ::renameat(parent->folder.get(), stagedName(parent->name).c_str(),
                                parent->folder.get(), parent->name.c_str()) != 0) {
        throw PackageError("cannot put " + path + " in place: " + kg::device::reason(errno));
      }
    }
    committed_ = true;
  }

  const std::vector<std::string>& madeFolders() const { return madeFolders_; }

 private:
  fs::path root_;
  std::vector<std::string> staged_;
  std::vector<std::string> madeFolders_;
  bool committed_ = false;
};

// Removes the files and links among `paths`; folders are left for later.
size_t removeFiles(const fs::path& root, const std::vector<std::string>& paths) {
  size_t removed = 0;
  for (const std::string& path : paths) {
    auto host = kg::device::hostPath(root, path);
    std::error_code ec;
    if (!host || fs::is_directory(fs::symlink_status(*host, ec))) continue;
    if (fs::remove(*host, ec)) ++removed;
  }
  return removed;
}

// Every device has these folders, packages or not.
bool standardFolder(const std::string& path) {
  for (const char* folder : kg::device::kStandardFolders) {
    if (within(folder, path)) return true;
  }
  return false;
}

// Removes the folders among `paths` that are empty, that no other package
// lists and that are not among the device's standard folders.
void removeEmptyFolders(const fs::path& root, std::vector<std::string> paths,
                        const PackageDatabase& database, const std::string& name) {
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
  });
  for (const std::string& path : paths) {
    auto host = kg::device::hostPath(root, path);
    std::error_code ec;
    if (!host || !fs::is_directory(fs::symlink_status(*host, ec))) continue;
    if (standardFolder(path) || database.owner(path, name) || !fs::is_empty(*host, ec)) continue;
    fs::remove(*host, ec);
  }
}

}  // namespace

std::string memberDevicePath(const std::string& memberName) {
  if (std::any_of(memberName.begin(), memberName.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
    throw PackageError("a member name holds a control character");
  }
  if (memberName.starts_with('/')) {
    throw PackageError("member " + memberName + " has an absolute path");
  }
  std::vector<std::string> parts = components(memberName);
  if (std::find(parts.begin(), parts.end(), "..") != parts.end()) {
    throw PackageError("member " + memberName + " holds \"..\"");
  }
  return joined(parts, parts.size());
}

InstallResult installPackage(const fs::path& root, const DebPackage& package) {
  DeviceLock lock(root);
  PackageDatabase database = PackageDatabase::load(root);
  std::vector<Item> items = plan(root, package, database);

  const InstalledPackage* earlier = database.find(package.name);
  InstallResult result;
  if (earlier) result.earlierVersion = earlier->status.get("Version").value_or("?");
  // Like dpkg, the list names the package's folders as well as its files.
  std::vector<std::string> paths, folders;
  Staging staging(root);
  for (const Item& item : items) {
    if (item.type == TarEntry::Type::Folder) {
      staging.folder(item.devicePath);
      folders.push_back(item.devicePath);
    } else {
      staging.file(item);
      paths.push_back(item.devicePath);
    }
  }
  staging.commit();
  result.placed = paths.size();
  for (const std::string& made : staging.madeFolders()) {
    if (std::find(folders.begin(), folders.end(), made) == folders.end()) folders.push_back(made);
  }

  if (earlier) {
    // What the earlier version had and this one lacks goes.
    std::vector<std::string> dropped;
    for (const std::string& path : earlier->paths) {
      if (std::find(paths.begin(), paths.end(), path) == paths.end() &&
          std::find(folders.begin(), folders.end(), path) == folders.end()) {
        dropped.push_back(path);
      }
    }
    result.removedOld = removeFiles(root, dropped);
    removeEmptyFolders(root, dropped, database, package.name);
  }
  paths.insert(paths.end(), folders.begin(), folders.end());

  Stanza status;
  status.set("Package", package.name);
  status.set("Status", "install ok installed");
  for (const auto& [field, value] : package.control.fields()) {
    if (field != "Package" && field != "Status") status.set(field, value);
  }
  database.put(package.name, {status, paths});
  database.save(root, package.name);
  return result;
}

size_t removePackage(const fs::path& root, const std::string& name) {
  DeviceLock lock(root);
  PackageDatabase database = PackageDatabase::load(root);
  const InstalledPackage* package = database.find(name);
  if (!package) throw PackageError("the package " + name + " is not installed");
  std::vector<std::string> paths = package->paths;
  size_t removed = removeFiles(root, paths);
  database.erase(name);
  removeEmptyFolders(root, paths, database, name);
  database.save(root, name);
  return removed;
}

}  // namespace kgsim::package
