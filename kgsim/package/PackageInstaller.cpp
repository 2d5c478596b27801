/*
 * Installs and removes packages by planning steps, staging the new content and database, and
 * committing them together in a Transaction. Both operations take the device lock, recover any
 * unfinished transaction and only then load the database. An install resolves members to real
 * device paths, refuses unsuitable ones, marks conffiles and works out the steps before it streams
 * the data into the transaction. The conffile digests gathered while streaming go into the new
 * status stanza, so the database is staged last. A removal plans from the recorded paths instead.
 */
#include "PackageInstaller.h"

#include <KGCore/Outcome.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/LinkWalk.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

#include "DeviceFiles.h"
#include "LinkTargets.h"
#include "Md5.h"
#include "PackageDatabase.h"
#include "PackageError.h"
#include "Relations.h"
#include "Transaction.h"

namespace kgsim::package {

namespace fs = std::filesystem;

namespace {

// Joins only the first count names, which gives a path's ancestors: of usr, lib and x, a count of
// 2 is "/usr/lib". A count of 0 is "/".
std::string joined(const std::vector<std::string>& parts, size_t count) {
  std::string path;
  for (size_t i = 0; i < count; ++i) path += "/" + parts[i];
  return path.empty() ? "/" : path;
}

std::string parentOf(const std::string& path) {
  std::vector<std::string> parts = kg::files::pathNames(path);
  return joined(parts, parts.empty() ? 0 : parts.size() - 1);
}

bool within(std::string_view path, std::string_view folder) {
  // The slash test keeps "/usr/library" from counting as inside "/usr/lib". The index is in range,
  // since a path that starts with the folder and differs from it must be longer.
  return path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
}

bool hasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// "a", "a and b", "a, b and c"
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// Installs and removals of one device take turns.
class DeviceLock {
 public:
  DeviceLock(const fs::path& root, bool wait)
      : fd_(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) throw PackageError("cannot open the device root " + root.string());
    // Without wait a lock held elsewhere leaves held_ false instead of blocking. The lock lasts as
    // long as the descriptor, so the object must live until the whole operation is over.
    held_ = ::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0;
  }
  ~DeviceLock() { ::close(fd_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

struct FileKind {
  bool exists = false, folder = false;
};

FileKind kindAt(const fs::path& root, const std::string& realPath) {
  struct stat info;
  // lstat does not follow a link at the last name, so a link to a folder is reported as existing
  // but not as a folder. A failed lstat counts as nothing there.
  if (::lstat((root / realPath.substr(1)).c_str(), &info) != 0) return {};
  return {true, S_ISDIR(info.st_mode)};
}

// A folder member names what its path resolves to; a file or link member
// replaces whatever is at its last name, a link there too, never following it.
std::optional<std::string> memberRealPath(const fs::path& root, const std::string& path,
                                          bool folder) {
  if (folder) return realDevicePath(root, path, true);
  auto parent = realDevicePath(root, parentOf(path), true);
  if (!parent) return std::nullopt;
  // If /var is a link to /private/var, the member "/var/x" becomes "/private/var/x". A parent of
  // "/" is dropped, because the last name brings its own slash and "//x" would match no other
  // spelling of the path.
  return (*parent == "/" ? "" : *parent) + path.substr(path.rfind('/'));
}

struct Item {
  // Index into the package's entries; it ties the data read later to this item.
  size_t entry;
  std::string path;  // real device path
  TarEntry::Type type;
  mode_t mode;
  std::string linkTarget;  // as it is written, relative to its folder
  bool conffile = false;
  std::optional<size_t> step;  // the Place step, unless a changed conffile is kept
  // Digest of the packaged bytes, filled in for conffiles only, once the data has been read.
  std::string md5;
};

// Every member's real device path, checked against the device's protected
// places and the package's other members.
std::vector<Item> planItems(const fs::path& root, const DebPackage& package,
                            const PackageDatabase& database, const InstallOptions& options) {
  std::vector<Item> items;
  std::map<std::string, std::string> spelled;  // real path → member path
  const InstalledPackage* earlier = database.find(package.name);
  std::set<std::string> ownPaths;
  if (earlier) ownPaths.insert(earlier->paths.begin(), earlier->paths.end());
  for (size_t i = 0; i < package.entries.size(); ++i) {
    const TarEntry& entry = package.entries[i];
    std::string path = memberDevicePath(entry.name);
    // The archive's own top folder stands for the device root and needs no item.
    if (path == "/") continue;
    auto refuse = [&](const std::string& why) {
      return PackageError("member " + path + " " + why);
    };
    if (entry.type == TarEntry::Type::Other)
      throw refuse("is a device, FIFO or other special file, which packages may not hold");
    if (entry.type == TarEntry::Type::HardLink)
      throw refuse("is a hard link, which kgsim does not install");
    auto real = memberRealPath(root, path, entry.type == TarEntry::Type::Folder);
    if (!real) throw refuse("leads through a symbolic link out of the device root");
    if (hasControlCharacter(*real)) throw refuse("leads through a link to a name kgsim refuses");
    // Two different member names can reach one real path through a link on the device, so
    // duplicates are looked for after resolving; the map keeps the first spelling for the
    // messages.
    if (auto [it, added] = spelled.emplace(*real, path); !added) {
      throw refuse(it->second == path ? "appears twice"
                                      : "is the same device file as member " + it->second);
    }
    if (within(*real, kDatabaseFolder)) throw refuse("would change the device's package database");
    FileKind now = kindAt(root, *real);
    if (entry.type == TarEntry::Type::Folder) {
      if (now.exists && !now.folder)
        throw refuse("is a folder in the package but a file on the device");
    } else {
      if (now.folder) throw refuse("is a file in the package but a folder on the device");
      if (auto owner = database.owner(*real, package.name))
        throw refuse("belongs to the installed package " + *owner);
      // A file already there may be replaced when this package's earlier record lists it, or when
      // the caller adopts unowned files. Files of other packages were turned away just above,
      // whatever the options.
      if (now.exists && !ownPaths.count(*real) && !options.adoptUnowned) {
        throw refuse("would replace " + *real + ", which no package owns");
      }
    }
    Item item;
    item.entry = i;
    item.path = *real;
    item.type = entry.type;
    item.mode = static_cast<mode_t>(entry.mode & 07777);
    item.linkTarget = entry.linkTarget;
    items.push_back(std::move(item));
  }
  // Nothing may lie below a file or link of the same package, in either order.
  std::map<std::string, TarEntry::Type> leaves;
  for (const Item& item : items) {
    if (item.type != TarEntry::Type::Folder) leaves[item.path] = item.type;
  }
  for (const Item& item : items) {
    std::vector<std::string> parts = kg::files::pathNames(item.path);
    // Looks at the proper ancestors only: for "/a/b/c" these are "/a" and "/a/b". The leaves were
    // all gathered beforehand, so the order of the members in the archive does not matter.
    for (size_t i = 1; i < parts.size(); ++i) {
      auto leaf = leaves.find(joined(parts, i));
      if (leaf == leaves.end()) continue;
      throw PackageError("member " + spelled[item.path] +
                         (leaf->second == TarEntry::Type::SymbolicLink
                              ? " leads through the package's own symbolic link "
                              : " lies inside the package's own file ") +
                         leaf->first);
    }
  }
  // Links are followed in the device as it will be.
  PlannedItems planned;
  for (const Item& item : items) {
    // The map takes its own copy of each target as the package wrote it, so rewriting the items in
    // the next loop does not change what later links are checked against.
    planned[item.path] = item.type == TarEntry::Type::SymbolicLink
                             ? std::optional<std::string>(item.linkTarget)
                             : std::nullopt;
  }
  for (Item& item : items) {
    if (item.type != TarEntry::Type::SymbolicLink) continue;
    std::string folder = parentOf(item.path);
    if (item.linkTarget.empty() || !staysInside(root, planned, folder, item.linkTarget)) {
      throw PackageError("the symbolic link " + spelled[item.path] + " points to " +
                         item.linkTarget + ", outside the device root");
    }
    // Rewritten only after the check, since the check reads an absolute target as a device path.
    item.linkTarget = relativeTarget(folder, item.linkTarget);
  }
  return items;
}

void markConffiles(const fs::path& root, const DebPackage& package, std::vector<Item>& items) {
  for (const std::string& conffile : package.conffiles) {
    auto real = realDevicePath(root, conffile);
    auto item = std::find_if(items.begin(), items.end(), [&](const Item& i) {
      // Both sides are compared as real paths, so a conffile named through a link on the device
      // still finds its item. Links and folders do not match, which means that a marked item
      // always has file data to digest.
      return real && i.path == *real && i.type == TarEntry::Type::File;
    });
    if (item == items.end()) {
      throw PackageError("its conffiles names " + conffile + ", which is not a file it holds");
    }
    item->conffile = true;
  }
}

std::string md5Of(const fs::path& root, const std::string& path) {
  auto bytes = readDeviceFile(root, path);
  Md5 md5;
  // An unreadable or absent file is digested as empty; keepConffile tests for existence first, so
  // a deleted conffile does not depend on this.
  md5.add(bytes.value_or(""));
  return md5.hex();
}

// A conffile of the earlier version that the user changed (or deleted) stays.
bool keepConffile(const fs::path& root, const Item& item,
                  const std::map<std::string, std::string>& recorded) {
  auto it = recorded.find(item.path);
  // With no earlier record the packaged file is placed. Otherwise the digest of the file on the
  // device is compared with the one recorded at the last install, not with the new package's:
  // equal means untouched, so it may be replaced.
  if (it == recorded.end()) return false;
  if (!kindAt(root, item.path).exists) return true;
  return md5Of(root, item.path) != it->second;
}

void checkFreeSpace(const fs::path& root, const DebPackage& package) {
  struct statvfs disk;
  // When the file system cannot be asked, the check is skipped and the install goes on.
  if (::statvfs(root.c_str(), &disk) != 0) return;
  std::uint64_t files = 0;
  for (const TarEntry& entry : package.entries) files += entry.type == TarEntry::Type::File;
  // One extra block for each file covers the rounding up to whole blocks: 3 files of 10000 bytes
  // together, on 4096-byte blocks, count as 10000 + 12288 = 22288 bytes.
  std::uint64_t needed = package.unpackedBytes + files * disk.f_frsize;
  std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
  auto mb = [](std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
    return std::string(text);
  };
  if (needed > free) {
    throw PackageError("it needs " + mb(needed) + " and the device's disk has " + mb(free) +
                       " free");
  }
  // A file system that reports no total of file slots has no such limit to test, so zero skips
  // this.
  if (disk.f_files && package.entries.size() > disk.f_favail) {
    throw PackageError("it holds " + std::to_string(package.entries.size()) +
                       " members and the device's disk has room for " +
                       std::to_string(disk.f_favail) + " more files");
  }
}

// Refused with its unmet dependencies, its conflicts and what it would break.
kg::Outcome dependenciesMet(const PackageDatabase& database, const DebPackage& package) {
  InstallProblems problems = installProblems(database.installedControls(), package.control);
  std::vector<std::string> sentences;
  if (!problems.missing.empty()) {
    sentences.push_back(
        "it depends on " + listed(problems.missing) +
        (problems.missing.size() == 1 ? ", which is not installed" : ", which are not installed"));
  }
  if (!problems.conflicts.empty()) {
    sentences.push_back("it conflicts with the installed " + listed(problems.conflicts));
  }
  if (!problems.broken.empty()) sentences.push_back("it would break " + listed(problems.broken));
  if (sentences.empty()) return kg::Outcome::done();
  // The problems are joined into one sentence, as in "it conflicts with the installed a and it
  // would break b".
  return kg::Outcome::refused(listed(sentences));
}

// The folders among `paths` that may go once their files are gone: not the
// device's standard ones, not listed by another package, deepest first.
std::vector<std::string> droppableFolders(const fs::path& root, std::vector<std::string> paths,
                                          const PackageDatabase& database,
                                          const std::string& name) {
  std::erase_if(paths, [&](const std::string& path) {
    // Looks at the device as it is now: paths that are gone, or are no longer folders, drop out as
    // well.
    if (!kindAt(root, path).folder || database.owner(path, name)) return true;
    return std::any_of(std::begin(kg::files::kStandardFolders),
                       std::end(kg::files::kStandardFolders),
                       [&](const char* folder) { return within(folder, path); });
  });
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    // More slashes means deeper: "/a/b/c" has 3 and goes before "/a/b" with 2. A parent could not
    // be empty while its child is still there.
    return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
  });
  return paths;
}

Stanza statusFor(const DebPackage& package, const std::vector<Item>& items) {
  Stanza status;
  status.set("Package", package.name);
  status.set("Status", kInstalledStatus);
  for (const auto& [field, value] : package.control.fields()) {
    // These three fields are the database's own, so values for them in the package's control
    // stanza are ignored.
    if (!sameField(field, "Package") && !sameField(field, "Status") &&
        !sameField(field, "Conffiles")) {
      status.set(field, value);
    }
  }
  std::string conffiles;
  for (const Item& item : items) {
    // Each entry starts on a new line as path, space, digest, the form InstalledPackage::conffiles
    // reads back. The digests must be complete by now, so this runs after the data has been read.
    if (item.conffile) conffiles += "\n" + item.path + " " + item.md5;
  }
  if (!conffiles.empty()) status.set("Conffiles", conffiles);
  return status;
}

}  // namespace

std::string memberDevicePath(const std::string& memberName) {
  // Tested first, and reported without the name, so that the later messages can quote the name
  // without printing control characters.
  if (hasControlCharacter(memberName)) {
    throw PackageError("a member name holds a control character");
  }
  if (memberName.starts_with('/')) {
    throw PackageError("member " + memberName + " has an absolute path");
  }
  std::vector<std::string> parts = kg::files::pathNames(memberName);
  // Whole names are compared, so "a..b" is allowed and "a/../b" is not.
  if (std::find(parts.begin(), parts.end(), "..") != parts.end()) {
    throw PackageError("member " + memberName + " holds \"..\"");
  }
  return joined(parts, parts.size());
}

InstallResult installPackage(const fs::path& root, const DebPackage& package,
                             const InstallOptions& options) {
  DeviceLock lock(root, true);
  // Must come before the load: recovery may finish or undo an earlier operation, and the database
  // has to be read in the state that leaves.
  recoverTransaction(root);
  PackageDatabase database = PackageDatabase::load(root);
  InstallResult result;
  const kg::Outcome met = dependenciesMet(database, package);
  if (!met && !options.forceDepends) {
    throw PackageError(met.reason() + " (--force-depends installs it anyway)");
  }
  result.forced = met.reason();
  std::vector<Item> items = planItems(root, package, database, options);
  markConffiles(root, package, items);

  const InstalledPackage* earlier = database.find(package.name);
  std::map<std::string, std::string> recorded;
  if (earlier) {
    if (earlier->installed()) result.earlierVersion = earlier->status.get("Version").value_or("?");
    // Taken even when the earlier package was removed and only its conffiles are left, so the
    // user's changes to them survive a reinstall. The earlier version is reported only for one
    // still installed.
    recorded = earlier->conffiles();
  }
  // Folders first, parents before children; then files and links.
  std::vector<Step> steps;
  std::set<std::string> planned;
  std::map<std::string, mode_t> folderModes;
  for (const Item& item : items) {
    // A folder recorded with mode 0 gets 0755.
    if (item.type == TarEntry::Type::Folder) folderModes[item.path] = item.mode ? item.mode : 0755;
  }
  std::vector<std::string> paths, folders;
  for (const Item& item : items) {
    std::vector<std::string> parts = kg::files::pathNames(item.path);
    size_t depth = item.type == TarEntry::Type::Folder ? parts.size() : parts.size() - 1;
    // Walks from the top down, so a parent's step comes before its child's, and planned lets each
    // folder through once. For a file "/Library/A/B/x" on a device that has only "/Library", this
    // makes "/Library/A" and then "/Library/A/B".
    for (size_t i = 1; i <= depth; ++i) {
      std::string folder = joined(parts, i);
      if (planned.count(folder)) continue;
      planned.insert(folder);
      if (kindAt(root, folder).exists) {
        // A folder the earlier version made stays its to remove.
        bool listed = folderModes.count(folder);
        if (!listed && earlier && std::count(earlier->paths.begin(), earlier->paths.end(), folder))
          folders.push_back(folder);
        continue;
      }
      auto mode = folderModes.find(folder);
      steps.push_back({Step::Kind::MakeFolder, folder,
                       mode == folderModes.end() ? mode_t{0755} : mode->second});
      // A folder the package does not name but needs is recorded as its own, so that a removal can
      // drop it. Named folders are recorded once, after this loop, whether or not they exist
      // already.
      if (mode == folderModes.end()) folders.push_back(folder);
    }
    if (item.type == TarEntry::Type::Folder) folders.push_back(item.path);
  }
  for (Item& item : items) {
    if (item.type == TarEntry::Type::Folder) continue;
    paths.push_back(item.path);
    // A kept conffile gets no step, but its path is already in the list, so the package still owns
    // it.
    if (item.conffile && keepConffile(root, item, recorded)) {
      result.keptConffiles.push_back(item.path);
      continue;
    }
    // The index of the step pushed next; the transaction's staging calls refer to steps by this
    // position.
    item.step = steps.size();
    steps.push_back({Step::Kind::Place, item.path});
  }
  std::vector<std::string> newPaths = paths;
  newPaths.insert(newPaths.end(), folders.begin(), folders.end());
  if (earlier) {
    // What the earlier version had and this one lacks goes.
    std::set<std::string> kept(newPaths.begin(), newPaths.end());
    std::vector<std::string> droppedFolders;
    for (const std::string& path : earlier->paths) {
      // Paths that the new version also lists are left alone here, including conffiles that were
      // kept.
      if (kept.count(path)) continue;
      if (kindAt(root, path).folder) {
        droppedFolders.push_back(path);
      } else {
        steps.push_back({Step::Kind::Take, path});
        ++result.removedOld;
      }
    }
    // The database still holds the earlier record, but the lookup leaves out this package's own
    // name, so only other owners hold a folder back.
    for (const std::string& folder :
         droppableFolders(root, droppedFolders, database, package.name)) {
      steps.push_back({Step::Kind::DropFolder, folder});
    }
  }
  // The last check before the transaction is set up; a refusal up to here has staged nothing of
  // this install.
  checkFreeSpace(root, package);

  Transaction transaction(root, "install of " + package.name + " " + package.version, steps);
  std::map<size_t, Item*> byEntry;
  for (Item& item : items) {
    // The pointers stay good because items neither grows nor shrinks from here on.
    byEntry[item.entry] = &item;
    if (item.type == TarEntry::Type::SymbolicLink)
      transaction.stageLink(*item.step, item.linkTarget);
  }
  readDataFiles(package, [&](size_t entry, const ReadData& read) {
    auto it = byEntry.find(entry);
    if (it == byEntry.end()) return;
    Item& item = *it->second;
    Md5 md5;
    // Wraps the reader so that the digest sees the same bytes the transaction consumes, in a
    // single pass over the data.
    ReadData counted = [&](char* buffer, size_t size) {
      size_t n = read(buffer, size);
      if (item.conffile) md5.add(std::string_view(buffer, n));
      return n;
    };
    if (item.step) {
      transaction.stageFile(*item.step, item.mode ? item.mode : 0644, counted);
    } else {
      char buffer[65536];
      // Nothing is written for a kept conffile, but its data is read to the end so that the new
      // package's digest is recorded. The next install then compares the user's file with this
      // version.
      while (counted(buffer, sizeof buffer)) {
      }
    }
    if (item.conffile) item.md5 = md5.hex();
  });
  // Put only after reading, when the digests are known, and before the texts are made, so that
  // both describe the new version.
  database.put(package.name, {statusFor(package, items), newPaths});
  transaction.stageDatabase(database.statusText(), database.listText(package.name));
  transaction.commit();
  // With 5 files and links of which 1 conffile was kept, 4 were placed.
  result.placed = paths.size() - result.keptConffiles.size();
  return result;
}

RemoveResult removePackage(const fs::path& root, const std::string& name,
                           const RemoveOptions& options) {
  DeviceLock lock(root, true);
  recoverTransaction(root);
  PackageDatabase database = PackageDatabase::load(root);
  const InstalledPackage* package = database.find(name);
  if (!package) throw PackageError("the package " + name + " is not installed");
  // A package in this state has no files left but conffiles, so there is work to do only with
  // purge.
  if (!package->installed() && !options.purge) {
    throw PackageError("only its conffiles are left (--purge removes them)");
  }
  RemoveResult result;
  std::vector<std::string> others = dependents(database.installedControls(), name);
  if (!others.empty()) {
    std::string problem = listed(others) + (others.size() == 1 ? " depends" : " depend") + " on it";
    if (!options.forceDepends) throw PackageError(problem + " (--force-depends removes it anyway)");
    result.forced = problem;
  }
  std::map<std::string, std::string> conffiles;
  // Left empty for a purge, so the loop below treats conffiles like any other file.
  if (!options.purge) conffiles = package->conffiles();
  std::vector<Step> steps;
  std::vector<std::string> folders, keptPaths;
  for (const std::string& path : package->paths) {
    if (conffiles.count(path)) {
      keptPaths.push_back(path);
      result.keptConffiles.push_back(path);
    } else if (kindAt(root, path).folder) {
      folders.push_back(path);
    } else {
      steps.push_back({Step::Kind::Take, path});
      // Only what is really there is counted, though a path that has already gone still gets its
      // step.
      result.removed += kindAt(root, path).exists;
    }
  }
  // Folders that hold a conffile left behind stay, and stay listed.
  std::erase_if(folders, [&](const std::string& folder) {
    // With "/Library/P/a.conf" kept, "/Library/P" stays in the list and an unrelated "/Library/Q"
    // can go. A later removal with purge finds the folder through that list.
    bool holds = std::any_of(keptPaths.begin(), keptPaths.end(),
                             [&](const std::string& path) { return within(path, folder); });
    if (holds) keptPaths.push_back(folder);
    return holds;
  });
  for (const std::string& folder : droppableFolders(root, folders, database, name)) {
    steps.push_back({Step::Kind::DropFolder, folder});
  }
  // A copy, because package points into the database, whose record is erased or replaced below.
  InstalledPackage after = *package;
  std::optional<std::string> list;
  // With no conffile left behind the whole record goes and list stays without a value. Otherwise
  // the record remains under the config-files status, listing just the kept paths.
  if (result.keptConffiles.empty()) {
    database.erase(name);
  } else {
    after.status.set("Status", kConfigFilesStatus);
    after.paths = keptPaths;
    database.put(name, after);
    list = database.listText(name);
  }
  Transaction transaction(root, "removal of " + name, steps);
  transaction.stageDatabase(database.statusText(), list);
  transaction.commit();
  return result;
}

std::optional<std::string> recoverInterrupted(const fs::path& root) {
  std::error_code ec;
  // Without a folder at root there is nothing to recover, and taking the lock would throw.
  if (!fs::is_directory(root, ec)) return std::nullopt;
  DeviceLock lock(root, false);
  // The lock is tried without waiting: if another process holds it, the unfinished transaction may
  // be the one it is running, and must not be touched.
  if (!lock.held()) return std::nullopt;
  return recoverTransaction(root);
}

}  // namespace kgsim::package
