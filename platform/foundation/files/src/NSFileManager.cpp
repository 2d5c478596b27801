/*
 * Carries out file operations on device paths and words their failures as Cocoa errors. Changes to
 * the tree open the folder that holds an item and then act by name through its descriptor,
 * recursing for folders, so later changes to the path above do not redirect them. Helpers report a
 * cause as errno or kOutsideDevice, which fail() turns into a code and a sentence. Directory
 * listings are cached for the process and reused only while the folder's identity is unchanged.
 */
#include <Foundation/NSFileManager.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/FileIdentity.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGDeviceFiles/SafeFile.h>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace {

// Shared settings files are created with 0777 by their writers; a file that
// every local account may write, and that SpringBoard acts on, is never made.
constexpr mode_t kCreatedFileModeMask = 0644;
// Real errno values are positive, so this cannot collide with one.
constexpr int kOutsideDevice = -1;

// Gives "b" for both "/a/b" and "/a/b/". One slash is always left, so "/" yields an empty name and
// falls back to the path itself.
std::string itemName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return std::string(name.empty() ? path : name);
}

std::string quoted(std::string_view path) {
  return "\u201C" + itemName(path) + "\u201D";
}

// Each text completes the sentence that fail() builds after "because", hence the small first
// letters and the missing full stop.
std::string reason(int error) {
  switch (error) {
    case kOutsideDevice:
      return "its path leads outside the device";
    case ENOENT:
      return "it doesn\u2019t exist";
    case EACCES:
    case EPERM:
      return "you don\u2019t have permission to access it";
    case EROFS:
      return "the volume is read only";
    case EEXIST:
      return "an item with the same name already exists";
    case ENOSPC:
    case EDQUOT:
      return "there isn\u2019t enough space";
    case ENOTDIR:
      return "a part of its path is not a folder";
    case ENOTEMPTY:
      return "the folder isn\u2019t empty";
    default: {
      std::string text = std::strerror(error);
      // The system's text starts with a capital, which would look wrong in the middle of the
      // sentence.
      if (!text.empty()) text[0] = static_cast<char>(std::tolower(text[0]));
      return "of an error: " + text;
    }
  }
}

enum class Operation { Read, Write };

// The same cause maps to different codes for reading and writing. A path outside the device is
// reported like a missing file, so only the description tells the two apart.
int codeFor(int error, Operation operation) {
  if (operation == Operation::Read) {
    if (error == ENOENT || error == kOutsideDevice) return NSFileReadNoSuchFileError;
    if (error == EACCES || error == EPERM) return NSFileReadNoPermissionError;
    return NSFileReadUnknownError;
  }
  switch (error) {
    case ENOENT:
    case kOutsideDevice:
      return NSFileNoSuchFileError;
    case EACCES:
    case EPERM:
    case EROFS:
      return NSFileWriteNoPermissionError;
    case EEXIST:
      return NSFileWriteFileExistsError;
    case ENOSPC:
    case EDQUOT:
      return NSFileWriteOutOfSpaceError;
    default:
      return NSFileWriteUnknownError;
  }
}

// "“name” couldn’t be <what> because <reason>."
bool fail(NSError* error, int cause, Operation operation, std::string_view path,
          std::string_view what) {
  // Callers may pass no error object. The result is false either way, so a bool method can return
  // this call directly.
  if (error) {
    error->code = codeFor(cause, operation);
    error->domain = NSCocoaErrorDomain;
    error->localizedDescription =
        quoted(path) + " couldn\u2019t be " + std::string(what) + " because " + reason(cause) + ".";
  }
  return false;
}

const char* fileType(mode_t mode) {
  if (S_ISDIR(mode)) return NSFileTypeDirectory;
  if (S_ISREG(mode)) return NSFileTypeRegular;
  if (S_ISLNK(mode)) return NSFileTypeSymbolicLink;
  if (S_ISSOCK(mode)) return NSFileTypeSocket;
  if (S_ISCHR(mode)) return NSFileTypeCharacterSpecial;
  if (S_ISBLK(mode)) return NSFileTypeBlockSpecial;
  // A named pipe ends up here as well.
  return NSFileTypeUnknown;
}

std::optional<std::string> accountName(uid_t uid) {
  passwd entry;
  passwd* found = nullptr;
  char buffer[4096];
  // The found entry points into the local buffer, so the name is copied before returning. An entry
  // too long for the buffer counts as no name.
  if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || !found) return std::nullopt;
  return std::string(found->pw_name);
}

std::optional<std::string> groupName(gid_t gid) {
  group entry;
  group* found = nullptr;
  char buffer[4096];
  if (getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) != 0 || !found) return std::nullopt;
  return std::string(found->gr_name);
}

std::optional<uid_t> accountID(const std::string& name) {
  passwd entry;
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwnam_r(name.c_str(), &entry, buffer, sizeof buffer, &found) != 0 || !found) {
    return std::nullopt;
  }
  return found->pw_uid;
}

std::optional<gid_t> groupID(const std::string& name) {
  group entry;
  group* found = nullptr;
  char buffer[4096];
  if (getgrnam_r(name.c_str(), &entry, buffer, sizeof buffer, &found) != 0 || !found) {
    return std::nullopt;
  }
  return found->gr_gid;
}

// A descriptor's own name in /proc, through which calls that take no
// descriptor (a chmod of an O_PATH descriptor, a change of its times) still
// reach exactly the file that was opened.
std::string descriptorPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// Applies permissions and modification date to `target` (what the item leads
// to) and owner and group names (only when such accounts exist here) to
// `item` itself. False when something could not be applied.
bool applyAttributes(int item, int target, const plist::Dictionary& attributes, mode_t modeMask) {
  // Each step runs even after an earlier one failed: the call stands before "&& ok", so it is not
  // skipped, and one failure is enough to make the result false.
  bool ok = true;
  if (const plist::Value* permissions = plist::valueForKey(attributes, NSFilePosixPermissions)) {
    // With the mask 0644 a requested 0777 becomes 0644 and 0600 stays 0600; with 07777 the
    // set-user-ID, set-group-ID and sticky bits pass too.
    auto mode = static_cast<mode_t>(permissions->intValue()) & 07777 & modeMask;
    ok = ::chmod(descriptorPath(target).c_str(), mode) == 0 && ok;
  }
  if (const plist::Value* date = plist::valueForKey(attributes, NSFileModificationDate);
      date && date->isDate()) {
    double seconds = date->asDate()->unixTime();
    timespec times[2];
    times[0].tv_sec = 0;
    // The access time is left as it is.
    times[0].tv_nsec = UTIME_OMIT;
    // Rounding down keeps the nanoseconds positive for dates before 1970: -1.25 becomes -2 s and
    // 750,000,000 ns.
    times[1].tv_sec = static_cast<time_t>(std::floor(seconds));
    times[1].tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    ok = ::utimensat(AT_FDCWD, descriptorPath(target).c_str(), times, 0) == 0 && ok;
  }
  // An ID of -1 tells the kernel to leave that owner or group unchanged, so one can be set without
  // the other.
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
  if (auto name = plist::stringForKey(attributes, NSFileOwnerAccountName)) {
    if (auto id = accountID(*name)) uid = *id;
  }
  if (auto name = plist::stringForKey(attributes, NSFileGroupOwnerAccountName)) {
    if (auto id = groupID(*name)) gid = *id;
  }
  if (uid != static_cast<uid_t>(-1) || gid != static_cast<gid_t>(-1)) {
    // The empty name makes the call act on the descriptor itself, so for a link the link's own
    // owner changes.
    ok = ::fchownat(item, "", uid, gid, AT_EMPTY_PATH) == 0 && ok;
  }
  return ok;
}

// Why a device path could not be opened: errno, unless the path does not
// resolve inside the device at all.
int openFailure(std::string_view path) {
  // Saved first, because hostPath() makes system calls of its own that may overwrite errno. Call
  // this right after the failed open, before anything else can change it.
  const int cause = errno;
  return kg::files::hostPath(path) ? cause : kOutsideDevice;
}

// The folder holding the item a device path names and the item's name in it;
// the root itself for "/". Every call below acts through this folder, so a
// link swapped into the path after it was opened cannot lead elsewhere.
std::optional<kg::files::ParentFolder> openItem(std::string_view path) {
  // "//" counts as the root too, while an empty path goes on to openParent().
  if (!path.empty() && path.find_first_not_of('/') == std::string_view::npos) {
    kg::files::UniqueFd root(kg::files::openFile("/", O_RDONLY | O_DIRECTORY));
    if (!root) return std::nullopt;
    // The root has no parent inside the device, so it is named from within as ".".
    return kg::files::ParentFolder{std::move(root), "."};
  }
  return kg::files::openParent(path);
}

bool entryExists(int folder, const std::string& name) {
  struct stat info;
  // A link counts as existing even when it leads nowhere, since its name is taken all the same.
  return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<std::vector<std::string>> entryNames(int folder) {
  // Opening "." again gives the listing its own read position and leaves the caller's descriptor
  // open, as closedir() closes the one it was given.
  int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return std::nullopt;
  DIR* entries = ::fdopendir(listing);
  if (!entries) {
    ::close(listing);
    return std::nullopt;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(entries)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(entries);
  return names;
}

// Removes an entry and, for a folder, everything in it, each through the
// folder that holds it; links are removed, never followed. 0 or errno.
int removeEntry(int folder, const std::string& name) {
  if (::unlinkat(folder, name.c_str(), 0) == 0) return 0;
  // Linux answers EISDIR when asked to unlink a folder this way; other causes are final.
  if (errno != EISDIR) return errno;
  // Should the folder have been swapped for a link since, O_NOFOLLOW makes the open fail instead
  // of emptying the link's target.
  kg::files::UniqueFd inner(
      ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!inner) return errno;
  // The names are gathered in full before the first removal, so the folder is not changed while it
  // is being read.
  auto names = entryNames(inner.get());
  if (!names) return errno;
  for (const auto& entry : *names) {
    // An entry that someone else has removed meanwhile is as good as removed. Another cause stops
    // the work and leaves the remaining entries in place.
    if (int cause = removeEntry(inner.get(), entry); cause != 0 && cause != ENOENT) return cause;
  }
  return ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

std::optional<std::vector<std::uint8_t>> readEntry(int fd) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the call before it read anything, so it is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    // A read may return fewer bytes than asked for; only a result of 0 marks the end.
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
}

// A file system that cannot refuse the replace itself is checked first.
bool renameWithoutReplacing(int from, const std::string& fromName, int to,
                            const std::string& toName) {
  if (::renameat2(from, fromName.c_str(), to, toName.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL is how a file system without support for the flag answers.
  if (errno != EINVAL) return false;
  if (entryExists(to, toName)) {
    // Callers see the same cause as when the kernel itself refuses the replace.
    errno = EEXIST;
    return false;
  }
  return ::renameat(from, fromName.c_str(), to, toName.c_str()) == 0;
}

// Copies an entry (a file, a link as a link, or a folder with everything in
// it) from one folder to another, both sides reached only through their
// folders' descriptors. 0 or errno.
int copyEntry(int from, const std::string& fromName, int to, const std::string& toName) {
  struct stat info;
  if (::fstatat(from, fromName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (S_ISLNK(info.st_mode)) {
    // One byte more than the expected length makes growth visible: for a target of 5 bytes the
    // buffer holds 6, and a result of 6 means that the text may have been cut off.
    std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
    ssize_t length = ::readlinkat(from, fromName.c_str(), target.data(), target.size());
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) >= target.size()) return EAGAIN;  // changed meanwhile
    target.resize(static_cast<std::size_t>(length));
    return ::symlinkat(target.c_str(), to, toName.c_str()) == 0 ? 0 : errno;
  }
  if (S_ISDIR(info.st_mode)) {
    kg::files::UniqueFd source(
        ::openat(from, fromName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!source) return errno;
    // This also fails when the name is taken, so folders are not merged.
    if (::mkdirat(to, toName.c_str(), info.st_mode & 07777) != 0) return errno;
    kg::files::UniqueFd target(
        ::openat(to, toName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!target) return errno;
    auto names = entryNames(source.get());
    if (!names) return errno;
    for (const auto& name : *names) {
      // The first failure ends the copy, and what was copied up to then stays.
      if (int cause = copyEntry(source.get(), name, target.get(), name)) return cause;
    }
    return 0;
  }
  // Devices, sockets and pipes are not copied; one inside a folder fails the copy of that folder.
  if (!S_ISREG(info.st_mode)) return EINVAL;
  // O_NONBLOCK keeps the open from waiting for a writer if a pipe has taken the file's place since
  // the check above.
  kg::files::UniqueFd source(
      ::openat(from, fromName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // The details are taken again from the open descriptor, so the type check and the mode below
  // belong to the file whose bytes are read.
  if (!source || ::fstat(source.get(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  auto bytes = readEntry(source.get());
  if (!bytes) return errno;
  // The whole file is in memory by now, so its size is bounded by what the process can hold.
  if (!kg::files::replaceAtomically(to, toName, bytes->data(), bytes->size(),
                                    info.st_mode & 07777)) {
    return errno;
  }
  return 0;
}

}  // namespace

NSFileManager& NSFileManager::defaultManager() {
  static NSFileManager manager;
  return manager;
}

bool NSFileManager::fileExistsAtPath(std::string_view path, bool* isDirectory) {
  // O_PATH asks for no read permission on the item itself, so an unreadable file is still found.
  kg::files::UniqueFd item(kg::files::openFile(path, O_PATH));
  struct stat info;
  if (!item || ::fstat(item.get(), &info) != 0) return false;
  // Written only when the item exists; otherwise the caller's variable keeps its value.
  if (isDirectory) *isDirectory = S_ISDIR(info.st_mode);
  return true;
}

namespace {

// Listings of folders unchanged since a read well after their last change
// (adding, removing or renaming an entry changes a folder's times), by device
// and path.
class Listings {
 public:
  std::optional<std::vector<std::string>> find(const std::string& key,
                                               const kg::FileIdentity& identity) {
    std::lock_guard lock(mutex_);
    auto it = kept_.find(key);
    // An outdated listing stays in the map until keep() overwrites it or clears the map.
    if (it == kept_.end() || !(it->second.identity == identity)) return std::nullopt;
    return it->second.names;
  }
  void keep(const std::string& key, const kg::FileIdentity& identity,
            const std::vector<std::string>& names) {
    // Very long listings are not kept, which bounds the memory together with the folder limit: at
    // most 32 times 1024 names.
    if (names.size() > kMaxNames) return;
    std::lock_guard lock(mutex_);
    // A full map is emptied as a whole instead of picking an entry to drop; this costs some
    // folders one more read.
    if (kept_.size() >= kMaxFolders) kept_.clear();
    kept_[key] = {identity, names};
  }

 private:
  static constexpr std::size_t kMaxNames = 1024;
  static constexpr std::size_t kMaxFolders = 32;
  struct Kept {
    kg::FileIdentity identity;
    std::vector<std::string> names;
  };
  std::mutex mutex_;
  std::map<std::string, Kept> kept_;
};

Listings& listings() {
  // Never destroyed, so a call made during exit still finds it.
  static auto* instance = new Listings;
  return *instance;
}

}  // namespace

std::vector<std::string> NSFileManager::contentsOfDirectoryAtPath(std::string_view path,
                                                                  NSError* error) {
  // The key includes the root's device and inode where they are known, so a new device at the same
  // path does not get the old one's listings.
  const std::string key = kg::files::rootKey(kg::files::root()) + '\0' + std::string(path);
  if (auto now = kg::currentIdentity(path)) {
    if (auto names = listings().find(key, *now)) return std::move(*names);
  }
  // Taken before the folder is opened, so that a change during the read cannot pass as settled.
  const timespec start = kg::readStartTime();
  std::vector<std::string> names;
  kg::files::UniqueFd opened(kg::files::openFile(path, O_RDONLY | O_DIRECTORY));
  DIR* folder = opened ? ::fdopendir(opened.get()) : nullptr;
  if (!folder) {
    // The cause is worked out while opened still owns its descriptor, so no close comes between
    // the failed call and the reading of errno.
    fail(error, openFailure(path), Operation::Read, path, "opened");
    // An empty folder gives the same empty result; only the error object tells them apart.
    return names;
  }
  // The directory stream owns the descriptor from here on, and closedir() closes it. Without the
  // release it would be closed twice.
  opened.release();
  struct stat info;
  // Taken before the entries are read: if one is added meanwhile, the folder's times move on and
  // the kept identity no longer matches at the next call.
  const bool identified = ::fstat(::dirfd(folder), &info) == 0;
  while (const dirent* entry = ::readdir(folder)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(folder);
  if (identified && kg::isSettled(kg::FileIdentity::of(info), start)) {
    listings().keep(key, kg::FileIdentity::of(info), names);
  }
  return names;
}

bool NSFileManager::removeItemAtPath(std::string_view path, NSError* error) {
  auto item = openItem(path);
  if (!item) return fail(error, openFailure(path), Operation::Write, path, "removed");
  // A missing item is an error here, though removeEntry() forgives one that vanishes inside a
  // folder.
  if (int cause = removeEntry(item->folder.get(), item->name)) {
    return fail(error, cause, Operation::Write, path, "removed");
  }
  return true;
}

plist::Dictionary NSFileManager::attributesOfItemAtPath(std::string_view path, NSError* error) {
  auto item = openItem(path);
  struct stat info;
  if (!item) {
    fail(error, openFailure(path), Operation::Read, path, "opened");
    return {};
  }
  // Describes a link itself, not what it leads to, so its type, size and times are the link's own.
  if (::fstatat(item->folder.get(), item->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    fail(error, errno, Operation::Read, path, "opened");
    return {};
  }
  // A double holds a present-day time to within a microsecond, but not to the nanosecond.
  double modified =
      static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
  plist::Dictionary attributes{
      {NSFileType, fileType(info.st_mode)},
      {NSFilePosixPermissions, static_cast<std::int64_t>(info.st_mode & 07777)},
      {NSFileSize, static_cast<std::int64_t>(info.st_size)},
      {NSFileModificationDate, plist::Date::fromUnixTime(modified)},
      {NSFileOwnerAccountID, static_cast<std::int64_t>(info.st_uid)},
      {NSFileGroupOwnerAccountID, static_cast<std::int64_t>(info.st_gid)},
      {NSFileExtensionHidden, false},
  };
  // The names are left out when this host has no such account; the numeric IDs are there in any
  // case.
  if (auto name = accountName(info.st_uid)) attributes.emplace(NSFileOwnerAccountName, *name);
  if (auto name = groupName(info.st_gid)) attributes.emplace(NSFileGroupOwnerAccountName, *name);
  return attributes;
}

bool NSFileManager::createFileAtPath(std::string_view path, std::span<const std::uint8_t> contents,
                                     const plist::Dictionary& attributes) {
  if (!kg::writeFileAtomically(path, contents)) return false;
  // The file exists with its contents even when an attribute cannot be applied.
  kg::files::UniqueFd file(kg::files::openFile(path, O_PATH | O_NOFOLLOW));
  // The new file is both item and target. The mask takes write access from group and others, and
  // execute permission from everyone, whatever the attributes ask for.
  if (file) applyAttributes(file.get(), file.get(), attributes, kCreatedFileModeMask);
  return true;
}

bool NSFileManager::createDirectoryAtPath(std::string_view path, bool withIntermediateDirectories,
                                          NSError* error) {
  if (!withIntermediateDirectories) {
    auto item = openItem(path);
    if (!item) return fail(error, openFailure(path), Operation::Write, path, "created");
    // Needs an existing parent, and fails with EEXIST when the folder is already there.
    if (::mkdirat(item->folder.get(), item->name.c_str(), 0755) != 0) {
      return fail(error, errno, Operation::Write, path, "created");
    }
    return true;
  }
  if (!kg::files::makeFolders(path)) {
    return fail(error, errno == EACCES ? kOutsideDevice : errno, Operation::Write, path, "created");
  }
  return true;
}

bool NSFileManager::copyItemAtPath(std::string_view from, std::string_view to, NSError* error) {
  auto source = openItem(from);
  if (!source) return fail(error, openFailure(from), Operation::Write, from, "copied");
  auto target = openItem(to);
  if (!target) return fail(error, openFailure(to), Operation::Write, from, "copied");
  if (!entryExists(source->folder.get(), source->name)) {
    // Checked before the target, so a missing source is reported even when the target's name is
    // taken as well.
    return fail(error, ENOENT, Operation::Write, from, "copied");
  }
  if (entryExists(target->folder.get(), target->name)) {
    // The message names the target here, as that is the item in the way; the other failures name
    // the source.
    return fail(error, EEXIST, Operation::Write, to, "copied");
  }
  if (int cause =
          copyEntry(source->folder.get(), source->name, target->folder.get(), target->name)) {
    return fail(error, cause, Operation::Write, from, "copied");
  }
  return true;
}

bool NSFileManager::moveItemAtPath(std::string_view from, std::string_view to, NSError* error) {
  auto source = openItem(from);
  if (!source) return fail(error, openFailure(from), Operation::Write, from, "moved");
  auto target = openItem(to);
  if (!target) return fail(error, openFailure(to), Operation::Write, from, "moved");
  if (!entryExists(source->folder.get(), source->name)) {
    return fail(error, ENOENT, Operation::Write, from, "moved");
  }
  // Only the entry's name moves and nothing is copied, so a move to another file system fails with
  // EXDEV.
  if (!renameWithoutReplacing(source->folder.get(), source->name, target->folder.get(),
                              target->name)) {
    // Kept in a variable because it is needed twice: as the cause, and to choose whether the
    // message names the target or the source.
    const int cause = errno;
    return fail(error, cause, Operation::Write, cause == EEXIST ? to : from, "moved");
  }
  return true;
}

bool NSFileManager::setAttributes(const plist::Dictionary& attributes, std::string_view path,
                                  NSError* error) {
  // O_PATH together with O_NOFOLLOW opens a link itself, which the change of owner needs.
  kg::files::UniqueFd item(kg::files::openFile(path, O_PATH | O_NOFOLLOW));
  if (!item) return fail(error, openFailure(path), Operation::Write, path, "changed");
  struct stat info;
  if (::fstat(item.get(), &info) != 0) return fail(error, errno, Operation::Write, path, "changed");
  // Permissions and times belong to what a link leads to, inside the device.
  kg::files::UniqueFd target;
  if (S_ISLNK(info.st_mode)) {
    target = kg::files::UniqueFd(kg::files::openFile(path, O_PATH));
    if (!target) return fail(error, openFailure(path), Operation::Write, path, "changed");
  }
  // The item receives the owner and group, and the target receives permissions and date. For
  // anything but a link both are the same descriptor. The full mask lets the caller set every
  // permission bit, unlike for newly created files.
  if (!applyAttributes(item.get(), target ? target.get() : item.get(), attributes, 07777)) {
    return fail(error, errno, Operation::Write, path, "changed");
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> NSFileManager::contentsAtPath(std::string_view path) {
  return kg::readFileBytes(path);
}
