/*
 * Performs file operations on device paths by first translating them to host paths with hostPath;
 * a path without a translation is treated as leading outside the device. Operations that take an
 * NSError send their failures through fail, which turns an errno value into a Cocoa code and a
 * readable sentence. Folder listings are the one result kept between calls, in a cache shared by
 * the process and guarded by a mutex. Attributes pass as dictionaries, read with lstat and applied
 * by one helper for both new and existing items.
 */
#include <Foundation/NSFileManager.h>
#include <KGFoundation/DevicePath.h>
#include <KGFoundation/FileIdentity.h>
#include <KGFoundation/PlistFile.h>
#include <KGFoundation/SafeFile.h>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Shared settings files are created with 0777 by their writers; a file that
// every local account may write, and that SpringBoard acts on, is never made.
constexpr mode_t kCreatedFileModeMask = 0644;
// Stands beside errno values in the same int. Those are positive, so -1 cannot be mistaken for
// one.
constexpr int kOutsideDevice = -1;

// Gives the last component for messages, ignoring trailing slashes: "/var/mobile/" becomes
// "mobile". The loop keeps at least one character, so "/" leaves an empty name after the slash and
// the path itself is returned.
std::string itemName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return std::string(name.empty() ? path : name);
}

std::string quoted(std::string_view path) {
  return "\u201C" + itemName(path) + "\u201D";
}

// Each text completes a sentence after "because", hence the lower case start and the missing full
// stop; fail adds the stop.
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
      // System messages start with a capital, which would look wrong in the middle of the
      // sentence.
      if (!text.empty()) text[0] = static_cast<char>(std::tolower(text[0]));
      return "of an error: " + text;
    }
  }
}

// The same errno needs a different Cocoa code depending on whether the item was being read or
// changed.
enum class Operation { Read, Write };

// ENOENT, for example, becomes NSFileReadNoSuchFileError for a read and NSFileNoSuchFileError for
// a write. EROFS counts as a permission error for writes but has no case of its own for reads.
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
  // Callers may pass null when they don't want details.
  if (error) {
    error->code = codeFor(cause, operation);
    error->domain = NSCocoaErrorDomain;
    error->localizedDescription =
        quoted(path) + " couldn\u2019t be " + std::string(what) + " because " + reason(cause) + ".";
  }
  // The constant result lets a bool method fail with a single return statement; methods with other
  // result types call this and then return an empty value.
  return false;
}

// A symbolic link is recognized only if the mode comes from lstat, since stat reports the target's
// mode. Kinds without a test here, such as FIFOs, are unknown.
const char* fileType(mode_t mode) {
  if (S_ISDIR(mode)) return NSFileTypeDirectory;
  if (S_ISREG(mode)) return NSFileTypeRegular;
  if (S_ISLNK(mode)) return NSFileTypeSymbolicLink;
  if (S_ISSOCK(mode)) return NSFileTypeSocket;
  if (S_ISCHR(mode)) return NSFileTypeCharacterSpecial;
  if (S_ISBLK(mode)) return NSFileTypeBlockSpecial;
  return NSFileTypeUnknown;
}

// The strings of the entry live in the local buffer, so the name is copied before returning. Empty
// when the uid has no account or the lookup fails, which includes an entry too large for the
// buffer.
std::optional<std::string> accountName(uid_t uid) {
  passwd entry;
  passwd* found = nullptr;
  char buffer[4096];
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
  // An unknown name is not an error for getpwnam_r: it returns 0 and leaves found null, so both
  // have to be checked.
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

// Applies permissions, modification date and owner and group names (only
// when such accounts exist here). False when something could not be applied.
bool applyAttributes(const fs::path& host, const plist::Dictionary& attributes, mode_t modeMask) {
  bool ok = true;
  if (const plist::Value* permissions = plist::valueForKey(attributes, NSFilePosixPermissions)) {
    // The mask limits what a caller can ask for. With 0644, as for created files, a requested 0777
    // becomes 0644 and 0600 stays 0600; with 07777 every permission bit passes.
    auto mode = static_cast<mode_t>(permissions->intValue()) & 07777 & modeMask;
    ok = ::chmod(host.c_str(), mode) == 0 && ok;
  }
  if (const plist::Value* date = plist::valueForKey(attributes, NSFileModificationDate);
      date && date->isDate()) {
    double seconds = date->asDate()->unixTime();
    timespec times[2];
    // UTIME_OMIT leaves the access time as it is.
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    // Rounding down keeps the nanoseconds from going negative for dates before 1970, which
    // utimensat would reject: -1.5 becomes -2 seconds and 500000000 nanoseconds.
    times[1].tv_sec = static_cast<time_t>(std::floor(seconds));
    times[1].tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    // The call stands before "&& ok" so that it runs even when an earlier attribute failed.
    ok = ::utimensat(AT_FDCWD, host.c_str(), times, 0) == 0 && ok;
  }
  // An id of -1 tells lchown to leave that owner or group alone, so either can be changed without
  // the other. Names unknown on this host keep the -1 and do not count as a failure.
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
  if (auto name = plist::stringForKey(attributes, NSFileOwnerAccountName)) {
    if (auto id = accountID(*name)) uid = *id;
  }
  if (auto name = plist::stringForKey(attributes, NSFileGroupOwnerAccountName)) {
    if (auto id = groupID(*name)) gid = *id;
  }
  if (uid != static_cast<uid_t>(-1) || gid != static_cast<gid_t>(-1)) {
    ok = ::lchown(host.c_str(), uid, gid) == 0 && ok;
  }
  return ok;
}

// Uses lstat, so a link whose target is gone still exists. On failure errno is left set by lstat,
// and removeItemAtPath reports it.
bool itemExists(const fs::path& host) {
  struct stat info;
  return ::lstat(host.c_str(), &info) == 0;
}

}  // namespace

NSFileManager& NSFileManager::defaultManager() {
  static NSFileManager manager;
  return manager;
}

// Follows links, unlike itemExists: a link to a folder counts as a folder, and one with no target
// as missing. isDirectory is written only when the result is true.
bool NSFileManager::fileExistsAtPath(std::string_view path, bool* isDirectory) {
  auto host = kg::device::hostPath(path);
  struct stat info;
  if (!host || ::stat(host->c_str(), &info) != 0) return false;
  if (isDirectory) *isDirectory = S_ISDIR(info.st_mode);
  return true;
}

namespace {

// Listings of folders unchanged since a read well after their last change
// (adding, removing or renaming an entry changes a folder's times), by device
// and path.
class Listings {
 public:
  // A listing is used only if the folder's identity equals the one it was kept with. The names are
  // copied while the lock is held, so a later keep cannot disturb the caller.
  std::optional<std::vector<std::string>> find(const std::string& key,
                                               const kg::FileIdentity& identity) {
    std::lock_guard lock(mutex_);
    auto it = kept_.find(key);
    if (it == kept_.end() || !(it->second.identity == identity)) return std::nullopt;
    return it->second.names;
  }
  // Long listings are not kept, which bounds memory together with the limit on folders. Once 32
  // folders are held, the next call drops them all rather than tracking which was used last.
  void keep(const std::string& key, const kg::FileIdentity& identity,
            const std::vector<std::string>& names) {
    if (names.size() > kMaxNames) return;
    std::lock_guard lock(mutex_);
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
  // Never deleted, so it can still be used while other static objects are being destroyed at exit.
  static auto* instance = new Listings;
  return *instance;
}

}  // namespace

std::vector<std::string> NSFileManager::contentsOfDirectoryAtPath(std::string_view path,
                                                                  NSError* error) {
  // The zero byte separates the two parts, so that different pairs of root and path cannot run
  // together into the same key.
  const std::string key = kg::device::rootKey(kg::device::root()) + '\0' + std::string(path);
  if (auto now = kg::currentIdentity(path)) {
    if (auto names = listings().find(key, *now)) return std::move(*names);
  }
  // Taken before the folder is opened, so that a change made during the read does not look older
  // than the read. isSettled needs it below.
  const timespec start = kg::readStartTime();
  std::vector<std::string> names;
  auto host = kg::device::hostPath(path);
  if (!host) {
    fail(error, kOutsideDevice, Operation::Read, path, "opened");
    return names;
  }
  DIR* folder = ::opendir(host->c_str());
  if (!folder) {
    fail(error, errno, Operation::Read, path, "opened");
    return names;
  }
  struct stat info;
  // Asks the open folder rather than the path, so the identity belongs to the folder actually
  // listed even if the path is replaced meanwhile. It is taken before the first entry is read.
  const bool identified = ::fstat(::dirfd(folder), &info) == 0;
  while (const dirent* entry = ::readdir(folder)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(folder);
  // A folder changed too close to the read is returned but not kept, because a further change
  // might not show in its times.
  if (identified && kg::isSettled(kg::FileIdentity::of(info), start)) {
    listings().keep(key, kg::FileIdentity::of(info), names);
  }
  return names;
}

bool NSFileManager::removeItemAtPath(std::string_view path, NSError* error) {
  auto host = kg::device::hostPath(path);
  if (!host) return fail(error, kOutsideDevice, Operation::Write, path, "removed");
  // remove_all reports no error for a missing item, so this check is what makes removing nothing a
  // failure.
  if (!itemExists(*host)) return fail(error, errno, Operation::Write, path, "removed");
  std::error_code ec;
  fs::remove_all(*host, ec);
  if (ec) return fail(error, ec.value(), Operation::Write, path, "removed");
  return true;
}

plist::Dictionary NSFileManager::attributesOfItemAtPath(std::string_view path, NSError* error) {
  auto host = kg::device::hostPath(path);
  struct stat info;
  if (!host) {
    fail(error, kOutsideDevice, Operation::Read, path, "opened");
    return {};
  }
  // Describes a link itself rather than its target, which is how the type can come out as a
  // symbolic link.
  if (::lstat(host->c_str(), &info) != 0) {
    fail(error, errno, Operation::Read, path, "opened");
    return {};
  }
  // Seconds since 1970 with a fraction. For present dates a double resolves about a quarter of a
  // microsecond, so the last nanosecond digits are lost.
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
  // The numeric ids are present in every successful result; the names are added only when the host
  // knows the accounts.
  if (auto name = accountName(info.st_uid)) attributes.emplace(NSFileOwnerAccountName, *name);
  if (auto name = groupName(info.st_gid)) attributes.emplace(NSFileGroupOwnerAccountName, *name);
  return attributes;
}

bool NSFileManager::createFileAtPath(std::string_view path, std::span<const std::uint8_t> contents,
                                     const plist::Dictionary& attributes) {
  auto host = kg::device::hostPath(path);
  // Attributes come after the write because it puts a new file in place under the path, and they
  // must land on that file.
  if (!host || !kg::writeFileAtomically(path, contents)) return false;
  // The file exists with its contents even when an attribute cannot be applied.
  applyAttributes(*host, attributes, kCreatedFileModeMask);
  return true;
}

bool NSFileManager::createDirectoryAtPath(std::string_view path, bool withIntermediateDirectories,
                                          NSError* error) {
  auto host = kg::device::hostPath(path);
  if (!host) return fail(error, kOutsideDevice, Operation::Write, path, "created");
  if (!withIntermediateDirectories) {
    // mkdir fails when the parent is missing or the name is taken, and both reach the caller as
    // errors.
    if (::mkdir(host->c_str(), 0755) != 0) {
      return fail(error, errno, Operation::Write, path, "created");
    }
    return true;
  }
  if (!kg::device::makeFolders(path)) {
    // EACCES from makeFolders is reported as a path leading outside the device, not as missing
    // permission.
    return fail(error, errno == EACCES ? kOutsideDevice : errno, Operation::Write, path, "created");
  }
  return true;
}

bool NSFileManager::copyItemAtPath(std::string_view from, std::string_view to, NSError* error) {
  auto source = kg::device::hostPath(from);
  auto target = kg::device::hostPath(to);
  if (!source || !target) return fail(error, kOutsideDevice, Operation::Write, from, "copied");
  if (!itemExists(*source)) return fail(error, ENOENT, Operation::Write, from, "copied");
  // This error names the target, the item in the way; the other failures name the source.
  if (itemExists(*target)) return fail(error, EEXIST, Operation::Write, to, "copied");
  // The source goes in as a host path, but the target as the device root and a device path.
  if (!kg::device::copyTree(*source, kg::device::root(), to, nullptr)) {
    return fail(error, errno == EACCES ? kOutsideDevice : errno, Operation::Write, from, "copied");
  }
  return true;
}

bool NSFileManager::moveItemAtPath(std::string_view from, std::string_view to, NSError* error) {
  auto source = kg::device::hostPath(from);
  auto target = kg::device::hostPath(to);
  if (!source || !target) return fail(error, kOutsideDevice, Operation::Write, from, "moved");
  if (!itemExists(*source)) return fail(error, ENOENT, Operation::Write, from, "moved");
  // rename would silently replace an existing file, so a taken name is refused first.
  if (itemExists(*target)) return fail(error, EEXIST, Operation::Write, to, "moved");
  // Moves a whole folder in one step without copying. It works only within one file system; across
  // two it fails with EXDEV, which becomes NSFileWriteUnknownError.
  if (::rename(source->c_str(), target->c_str()) != 0) {
    return fail(error, errno, Operation::Write, from, "moved");
  }
  return true;
}

bool NSFileManager::setAttributes(const plist::Dictionary& attributes, std::string_view path,
                                  NSError* error) {
  auto host = kg::device::hostPath(path);
  if (!host) return fail(error, kOutsideDevice, Operation::Write, path, "changed");
  if (!itemExists(*host)) return fail(error, ENOENT, Operation::Write, path, "changed");
  // The full mask lets set-id and sticky bits through, unlike createFileAtPath.
  if (!applyAttributes(*host, attributes, 07777)) {
    return fail(error, errno, Operation::Write, path, "changed");
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> NSFileManager::contentsAtPath(std::string_view path) {
  return kg::readFileBytes(path);
}
