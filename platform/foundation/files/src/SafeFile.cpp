#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/OneLook.h>
#include <KGDeviceFiles/SafeFile.h>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "LookedAt.h"
#include "RootFolder.h"

namespace fs = std::filesystem;

namespace kg::files {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

std::mutex rootsMutex;
// By root path. A process that goes through many devices (a test program)
// keeps few open; a folder still in use stays open until its last user is done.
std::map<std::string, std::shared_ptr<const detail::RootFolder>>& openedRoots() {
  static auto* opened = new std::map<std::string, std::shared_ptr<const detail::RootFolder>>;
  return *opened;
}

std::shared_ptr<const detail::RootFolder> openRoot(const fs::path& root) {
  UniqueFd fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat info;
  if (!fd || ::fstat(fd.get(), &info) != 0) return nullptr;
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(root, ec);
  if (ec) return nullptr;
  return std::make_shared<const detail::RootFolder>(fd.release(), info.st_dev, info.st_ino,
                                                    std::move(canonical));
}

}  // namespace

detail::RootFolder::~RootFolder() {
  ::close(fd);
}

std::shared_ptr<const detail::RootFolder> detail::rootFolder(const fs::path& root) {
  {
    std::lock_guard lock(rootsMutex);
    auto& opened = openedRoots();
    if (auto it = opened.find(root.native()); it != opened.end()) return it->second;
  }
  auto folder = openRoot(root.is_absolute() ? root : fs::absolute(root).lexically_normal());
  if (!folder) return nullptr;
  std::lock_guard lock(rootsMutex);
  auto& opened = openedRoots();
  if (opened.size() >= 8 && !opened.count(root.native())) opened.clear();
  return opened.try_emplace(root.native(), std::move(folder)).first->second;
}

bool detail::rootWasReplaced(const fs::path& root, const RootFolder& folder) {
  auto* looked = kg::detail::lookedAt();
  if (looked && looked->rootsStillThere.count(root.native())) return false;
  const int saved = errno;
  struct stat info;
  bool replaced = ::stat(root.c_str(), &info) != 0 || info.st_dev != folder.device ||
                  info.st_ino != folder.inode;
  if (looked && !replaced) looked->rootsStillThere.insert(root.native());
  if (replaced) {
    std::lock_guard lock(rootsMutex);
    auto& opened = openedRoots();
    if (auto it = opened.find(root.native()); it != opened.end() && it->second.get() == &folder) {
      opened.erase(it);
    }
  }
  errno = saved;
  return replaced;
}

namespace {

// The folder reached from the root through `names` (all of them, or all but
// the last), each component opened without following a link.
UniqueFd walk(const ResolvedPath& path, std::size_t count) {
  UniqueFd folder(::open(path.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (std::size_t i = 0; folder && i < count; ++i) {
    folder = UniqueFd(::openat(folder.get(), path.names[i].c_str(),
                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  return folder;
}

std::optional<ResolvedPath> resolveOrDeny(const fs::path& root, std::string_view devicePath,
                                          bool followLast) {
  auto resolved = resolve(root, devicePath, followLast);
  if (!resolved) errno = EACCES;
  return resolved;
}

bool writeAll(int fd, const void* bytes, std::size_t size) {
  const char* data = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < size) {
    ssize_t written = ::write(fd, data + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

std::string randomSuffix() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string suffix(6, 'a');
  for (char& c : suffix) c = letters[generator() % (sizeof letters - 1)];
  return suffix;
}

// Temporaries are named ".<name>.<pid>.<six letters>", so that one whose
// writer has died can be told from one being written.
std::string temporaryPrefix(const std::string& name) {
  return "." + name + ".";
}

bool writerIsGone(std::string_view rest) {
  std::size_t dot = rest.find('.');
  if (dot == 0 || dot == std::string_view::npos || rest.size() - dot - 1 != 6) return false;
  pid_t pid = 0;
  for (char c : rest.substr(0, dot)) {
    if (c < '0' || c > '9' || pid > 100'000'000) return false;
    pid = pid * 10 + (c - '0');
  }
  return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

void removeLeftTemporaries(int folder, const std::string& name) {
  int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = ::fdopendir(listing);
  if (!entries) {
    ::close(listing);
    return;
  }
  std::string prefix = temporaryPrefix(name);
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(entries)) {
    std::string_view entryName = entry->d_name;
    if (entryName.size() > prefix.size() && entryName.starts_with(prefix) &&
        writerIsGone(entryName.substr(prefix.size()))) {
      stale.emplace_back(entryName);
    }
  }
  ::closedir(entries);
  for (const auto& entry : stale) ::unlinkat(folder, entry.c_str(), 0);
}

// Opens a fresh temporary beside `name`; its name goes to `temporary`.
UniqueFd createTemporary(int folder, const std::string& name, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = temporaryPrefix(name) + std::to_string(::getpid()) + "." + randomSuffix();
    int fd = ::openat(folder, temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return UniqueFd(fd);
  }
  return UniqueFd();
}

// Swaps the new file in for the old one in one step. Renaming over a file
// makes ext4 start writing the new one out at once (so that a power cut does
// not leave it empty), which costs milliseconds on every unflushed write;
// swapping leaves both files whole and asks for no such write.
bool exchangeWith(int folder, const std::string& temporary, const std::string& name) {
  return ::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_EXCHANGE) == 0;
}

bool pwriteAll(int fd, const void* bytes, std::size_t size) {
  const char* data = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < size) {
    ssize_t written = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Making a file costs more than anything else in a small unflushed write (a
// file system without a journal searches past every file removed in the last
// minutes), so such a write reuses the file the last swap took out: the
// spare, hidden beside `name`. It is rewritten only under a write lease,
// which the kernel grants only while no other descriptor of the file is open
// anywhere, so a reader still holding the old file never sees it change; and
// `name` itself only ever changes by a whole swap. False, with nothing at
// `name` changed, when the spare cannot be used; the caller then writes a new
// temporary.
bool swapInSpare(int folder, const std::string& name, const void* bytes, std::size_t size,
                 mode_t mode) {
  const std::string spare = temporaryPrefix(name) + "spare";
  UniqueFd fd(::openat(folder, spare.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd && errno == ENOENT) {
    fd =
        UniqueFd(::openat(folder, spare.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  }
  struct stat info;
  if (!fd || ::fstat(fd.get(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1) {
    ::unlinkat(folder, spare.c_str(), 0);  // not ours to write into
    return false;
  }
  // Someone opening the spare breaks the lease, which signals this process:
  // with a signal ignored by default, not SIGIO, which would end it.
  if (::fcntl(fd.get(), F_SETSIG, SIGURG) != 0 || ::fcntl(fd.get(), F_SETLEASE, F_WRLCK) != 0) {
    return false;
  }
  // Two states of a record mostly have the same size, so the spare mostly
  // has the size of the new one already.
  bool ok = ((info.st_mode & 07777) == mode || ::fchmod(fd.get(), mode) == 0) &&
            pwriteAll(fd.get(), bytes, size) &&
            (info.st_size <= static_cast<off_t>(size) ||
             ::ftruncate(fd.get(), static_cast<off_t>(size)) == 0);
  ::fcntl(fd.get(), F_SETLEASE, F_UNLCK);
  return ok && ::renameat2(folder, spare.c_str(), folder, name.c_str(), RENAME_EXCHANGE) == 0;
}

bool copyFileInto(const fs::path& source, int folder, const std::string& name) {
  UniqueFd in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info;
  if (!in || ::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::vector<char> bytes;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(in.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  struct stat existing;
  if (::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(existing.st_mode)) {
    ::unlinkat(folder, name.c_str(), 0);  // so that the copy takes the source's permissions
  }
  return replaceAtomically(folder, name, bytes.data(), bytes.size(), info.st_mode & 07777);
}

bool copyLinkInto(const fs::path& source, int folder, const std::string& name) {
  std::error_code ec;
  fs::path target = fs::read_symlink(source, ec);
  if (ec) return false;
  std::string temporary = temporaryPrefix(name) + std::to_string(::getpid()) + "." + randomSuffix();
  if (::symlinkat(target.c_str(), folder, temporary.c_str()) != 0) return false;
  if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    ::unlinkat(folder, temporary.c_str(), 0);
    return false;
  }
  return true;
}

constexpr int kUseResolver = -2;

// One openat2 below the root folder that the kernel keeps from leaving it: no
// ".." above it, no absolute link, no magic link. kUseResolver when the path
// needs the resolver's answer instead (it crosses an absolute link, which may
// still point inside, or the kernel has no openat2).
int openBeneath(const fs::path& root, std::string_view devicePath, int flags, mode_t mode) {
  if (devicePath.empty() || devicePath.front() != '/' ||
      devicePath.find('\0') != std::string_view::npos) {
    return kUseResolver;
  }
  auto folder = detail::rootFolder(root);
  if (!folder) return kUseResolver;
  const auto start = devicePath.find_first_not_of('/');
  const std::string relative =
      start == std::string_view::npos ? std::string(".") : std::string(devicePath.substr(start));
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags);
  how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  int fd = static_cast<int>(::syscall(SYS_openat2, folder->fd, relative.c_str(), &how, sizeof how));
  if (fd < 0 && errno == ENOENT && detail::rootWasReplaced(root, *folder)) {
    folder = detail::rootFolder(root);
    if (!folder) return kUseResolver;
    fd = static_cast<int>(::syscall(SYS_openat2, folder->fd, relative.c_str(), &how, sizeof how));
  }
  if (fd >= 0) return fd;
  if (errno == EXDEV || errno == ELOOP || errno == ENOSYS || errno == EPERM || errno == EINVAL ||
      errno == E2BIG || errno == EAGAIN) {
    return kUseResolver;
  }
  return -1;
}

}  // namespace

int openFile(const fs::path& root, std::string_view devicePath, int flags, mode_t mode) {
  if (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) OneLook::noteChange();
  // openat2 refuses O_NONBLOCK beside O_PATH, which cannot block anyway.
  flags |= (flags & O_PATH) ? O_CLOEXEC : O_NONBLOCK | O_CLOEXEC;
  if (int fd = openBeneath(root, devicePath, flags, mode); fd != kUseResolver) return fd;
  bool followLast = !(flags & O_NOFOLLOW) && (flags & (O_CREAT | O_EXCL)) != (O_CREAT | O_EXCL);
  auto resolved = resolveOrDeny(root, devicePath, followLast);
  if (!resolved) return -1;
  if (resolved->names.empty()) return ::open(resolved->root.c_str(), flags, mode);
  UniqueFd folder = walk(*resolved, resolved->names.size() - 1);
  if (!folder) return -1;
  return ::openat(folder.get(), resolved->names.back().c_str(), flags | O_NOFOLLOW, mode);
}

int openFile(std::string_view devicePath, int flags, mode_t mode) {
  return openFile(root(), devicePath, flags, mode);
}

int openRegularFile(std::string_view devicePath) {
  UniqueFd fd(openFile(devicePath, O_RDONLY));
  struct stat info;
  if (!fd || ::fstat(fd.get(), &info) != 0) return -1;
  if (!S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  return fd.release();
}

std::optional<ParentFolder> openParent(const fs::path& root, std::string_view devicePath) {
  // A parent is opened to change what it holds.
  OneLook::noteChange();
  while (devicePath.size() > 1 && devicePath.back() == '/') devicePath.remove_suffix(1);
  std::size_t slash = devicePath.rfind('/');
  std::string name(slash == std::string_view::npos ? devicePath : devicePath.substr(slash + 1));
  if (slash == std::string_view::npos || name.empty() || name == "." || name == "..") {
    errno = EINVAL;
    return std::nullopt;
  }
  std::string_view parent = slash == 0 ? std::string_view("/") : devicePath.substr(0, slash);
  int fast = openBeneath(root, parent, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fast >= 0) return ParentFolder{UniqueFd(fast), std::move(name)};
  if (fast != kUseResolver) return std::nullopt;
  auto resolved = resolveOrDeny(root, parent, true);
  if (!resolved) return std::nullopt;
  UniqueFd folder = walk(*resolved, resolved->names.size());
  if (!folder) return std::nullopt;
  return ParentFolder{std::move(folder), std::move(name)};
}

std::optional<ParentFolder> openParent(std::string_view devicePath) {
  return openParent(root(), devicePath);
}

int openOwnFile(const fs::path& root, std::string_view devicePath, int flags, mode_t mode) {
  auto parent = openParent(root, devicePath);
  if (!parent) return -1;
  flags |= O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::openat(parent->folder.get(), parent->name.c_str(), flags, mode);
  if (fd < 0 && errno == ELOOP && ::unlinkat(parent->folder.get(), parent->name.c_str(), 0) == 0) {
    fd = ::openat(parent->folder.get(), parent->name.c_str(), flags | O_EXCL, mode);
  }
  struct stat info;
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

int openOwnFile(std::string_view devicePath, int flags, mode_t mode) {
  return openOwnFile(root(), devicePath, flags, mode);
}

std::string reason(int error) {
  return error == EACCES ? "it leads outside the device root" : std::strerror(error);
}

bool makeFolders(const fs::path& root, std::string_view devicePath) {
  OneLook::noteChange();
  auto resolved = resolveOrDeny(root, devicePath, true);
  if (!resolved) return false;
  UniqueFd folder(::open(resolved->root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (const auto& name : resolved->names) {
    if (!folder) return false;
    int next =
        ::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT) {
      if (::mkdirat(folder.get(), name.c_str(), 0755) != 0 && errno != EEXIST) return false;
      next = ::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    folder = UniqueFd(next);
  }
  return static_cast<bool>(folder);
}

bool makeFolders(std::string_view devicePath) {
  return makeFolders(root(), devicePath);
}

bool replaceAtomically(int folder, const std::string& name, const void* bytes, std::size_t size,
                       mode_t mode, bool flush) {
  OneLook::noteChange();
  if (name.empty() || name.find('/') != std::string::npos) return false;
  struct stat existing;
  if (::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(existing.st_mode)) {
    mode = existing.st_mode & 07777;
    if (!flush && swapInSpare(folder, name, bytes, size, mode)) return true;
  }
  // Only writes through a temporary leave temporaries behind.
  removeLeftTemporaries(folder, name);
  std::string temporary;
  UniqueFd fd = createTemporary(folder, name, temporary);
  if (!fd) return false;
  bool ok = ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), bytes, size) &&
            (!flush || ::fsync(fd.get()) == 0);
  ok = ::close(fd.release()) == 0 && ok;
  if (ok && !flush && exchangeWith(folder, temporary, name)) {
    ::unlinkat(folder, temporary.c_str(), 0);  // the old file, now at the temporary's name
    return true;
  }
  if (!ok || ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    ::unlinkat(folder, temporary.c_str(), 0);
    return false;
  }
  if (flush) ::fsync(folder);
  return true;
}

Outcome copyTree(const fs::path& source, const fs::path& root, std::string_view deviceFolder) {
  OneLook::noteChange();
  std::error_code ec;
  auto top = fs::symlink_status(source, ec);
  if (ec) return Outcome::refused("cannot read " + source.string() + ": " + ec.message());
  if (!fs::is_directory(top)) {
    auto parent = openParent(root, deviceFolder);
    if (!parent)
      return Outcome::refused("cannot reach " + std::string(deviceFolder) + ": " + reason(errno));
    bool copied = fs::is_symlink(top) ? copyLinkInto(source, parent->folder.get(), parent->name)
                                      : copyFileInto(source, parent->folder.get(), parent->name);
    if (!copied) {
      return Outcome::refused("cannot copy " + source.string() + " to " +
                              std::string(deviceFolder));
    }
    return Outcome::done();
  }
  std::string base(deviceFolder);
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base == "/") base.clear();
  if (!makeFolders(root, base.empty() ? "/" : base)) {
    return Outcome::refused("cannot make the folder " + std::string(deviceFolder) + ": " +
                            reason(errno));
  }
  for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    std::string target = base + "/" + it->path().lexically_relative(source).generic_string();
    auto status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_directory(status)) {
      if (!makeFolders(root, target)) {
        return Outcome::refused("cannot make the folder " + target + ": " + reason(errno));
      }
      continue;
    }
    auto parent = openParent(root, target);
    if (!parent) return Outcome::refused("cannot reach " + target + ": " + reason(errno));
    bool copied = fs::is_symlink(status)
                      ? copyLinkInto(it->path(), parent->folder.get(), parent->name)
                      : copyFileInto(it->path(), parent->folder.get(), parent->name);
    if (!copied) return Outcome::refused("cannot copy " + it->path().string() + " to " + target);
  }
  if (ec) return Outcome::refused("cannot read " + source.string() + ": " + ec.message());
  return Outcome::done();
}

}  // namespace kg::files
