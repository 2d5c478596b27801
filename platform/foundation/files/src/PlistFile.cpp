/*
 * Reads and writes whole property list files, at host paths or at device paths below the root. A
 * device read first asks for a kept value and otherwise reads the bytes, parses them and keeps the
 * result if its identity allows. Writes encode the value first and then replace the file as a
 * whole. updateFile joins a read and a write under a lock file beside the target; plain reads and
 * writes do not take that lock, so it excludes only other users of updateFile and FileLock.
 */
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/FailedWrites.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGDeviceFiles/SafeFile.h>
#include <KGPropertyList/Codec.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "KeptValues.h"
#include "ParsedFiles.h"

namespace fs = std::filesystem;

namespace kg {

namespace {

// Larger files are not property lists this system writes; they read as empty.
constexpr off_t kMaxReadSize = off_t{256} << 20;

// `info`, when given, receives what fstat said before the read.
std::optional<std::vector<std::uint8_t>> readRegularFile(int fd, struct stat* opened = nullptr) {
  struct stat local;
  struct stat& info = opened ? *opened : local;
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxReadSize) {
    return std::nullopt;
  }
  // The size from fstat is only a first guess, since the file may grow or shrink during the read.
  // A 100-byte file fills the buffer, which then grows to 4196 so that the next read can report
  // the end, and is cut back to 100.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      // Bounds a file that grows while it is read. One of exactly 256 MiB also ends here.
      if (bytes.size() >= static_cast<std::size_t>(kMaxReadSize)) return std::nullopt;
      bytes.resize(bytes.size() + 4096);
    }
    ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

namespace detail {

std::optional<std::vector<std::uint8_t>> readFileBytes(const fs::path& root,
                                                       std::string_view devicePath,
                                                       struct stat& info) {
  files::UniqueFd fd(files::openFile(root, devicePath, O_RDONLY));
  // info comes from the descriptor that is read, so it describes the file these bytes came from
  // even if the path is replaced meanwhile.
  return readRegularFile(fd.get(), &info);
}

}  // namespace detail

bool writeHostFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
  // A path that ends in a slash has no file name.
  if (path.filename().empty()) return false;
  fs::path folder = path.parent_path();
  // A bare name such as "a.plist" has an empty parent, which open() would refuse.
  if (folder.empty()) folder = ".";
  files::UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return folderFd && files::replaceAtomically(folderFd.get(), path.filename().string(),
                                              bytes.data(), bytes.size());
}

std::optional<std::vector<std::uint8_t>> readHostFileBytes(const fs::path& path) {
  // Non-blocking, so that a FIFO in place of the file cannot hang the reader.
  files::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  return readRegularFile(fd.get());
}

bool writeFileAtomically(std::string_view devicePath, std::span<const std::uint8_t> bytes) {
  auto parent = files::openParent(devicePath);
  if (parent &&
      files::replaceAtomically(parent->folder.get(), parent->name, bytes.data(), bytes.size())) {
    return true;
  }
  // Failures are noted for device paths only; the host variant just returns false.
  noteFailedWrite(devicePath, files::reason(errno));
  return false;
}

std::optional<std::vector<std::uint8_t>> readFileBytes(std::string_view devicePath) {
  files::UniqueFd fd(files::openFile(devicePath, O_RDONLY));
  return readRegularFile(fd.get());
}

}  // namespace kg

namespace plist {

namespace {

std::vector<std::uint8_t> encodedForFile(const Value& value, Format format) {
  // The requested format is a preference: a value that XML cannot hold is written as binary.
  if (format == Format::XML && !detail::fitsXml(value)) format = Format::Binary;
  return serialize(value, format);
}

}  // namespace

std::optional<Value> readHostFile(const fs::path& hostPath) {
  auto bytes = kg::readHostFileBytes(hostPath);
  if (!bytes) return std::nullopt;
  return parse(*bytes);
}

bool writeHostFile(const fs::path& hostPath, const Value& value, Format format) {
  return kg::writeHostFileAtomically(hostPath, encodedForFile(value, format));
}

namespace {

// A file read and parsed afresh, with what decides whether it may be kept.
struct FreshReading {
  Value value;
  Format format;
  kg::FileIdentity identity;
  bool keepable;
};

std::optional<FreshReading> readFresh(const fs::path& root, std::string_view devicePath,
                                      Format* format) {
  // Taken before the file is opened, so that keepable() can weigh the file's identity against a
  // moment before the read.
  const timespec start = kg::readStartTime();
  struct stat info;
  auto bytes = kg::detail::readFileBytes(root, devicePath, info);
  if (!bytes) return std::nullopt;
  Format parsed = Format::XML;
  auto value = kg::files::detail::parseFileBytes(*bytes, &parsed);
  // The format is reported even when parsing fails, but left untouched when the file cannot be
  // read.
  if (format) *format = parsed;
  if (!value) return std::nullopt;
  auto identity = kg::FileIdentity::of(info);
  return FreshReading{std::move(*value), parsed, identity,
                      kg::files::detail::keepable(identity, start)};
}

}  // namespace

std::shared_ptr<const Value> readSharedFile(std::string_view devicePath, Format* format) {
  const fs::path& root = kg::files::root();
  if (auto kept = kg::files::detail::keptValue(root, devicePath, format)) return kept;
  auto fresh = readFresh(root, devicePath, format);
  if (!fresh) return nullptr;
  if (!fresh->keepable) return std::make_shared<const Value>(std::move(fresh->value));
  return kg::files::detail::keepValue(root, devicePath, fresh->identity, std::move(fresh->value),
                                      fresh->format);
}

std::optional<Value> readFile(std::string_view devicePath, Format* format) {
  const fs::path& root = kg::files::root();
  // Copies the kept value, so the caller may change its result without touching what other readers
  // share. readSharedFile avoids this copy.
  if (auto kept = kg::files::detail::keptValue(root, devicePath, format)) return *kept;
  auto fresh = readFresh(root, devicePath, format);
  if (!fresh) return std::nullopt;
  if (fresh->keepable)
    kg::files::detail::keepValue(root, devicePath, fresh->identity, fresh->value, fresh->format);
  return std::move(fresh->value);
}

bool writeFile(std::string_view devicePath, const Value& value, Format format) {
  return kg::writeFileAtomically(devicePath, encodedForFile(value, format));
}

namespace {

// How long a writer waits for the lock: long enough for a queue of busy
// writers on a loaded machine, and under the watchdog's bound, so a stuck
// holder cannot hang SpringBoard.
constexpr auto kLockWait = std::chrono::seconds(15);

// Waits for the lock a bounded time, so that a stuck holder cannot hang a writer.
kg::files::UniqueFd lockBeside(std::string_view devicePath) {
  auto parent = kg::files::openParent(devicePath);
  if (!parent) return {};
  // For "/a/b.plist" the lock is "/a/.b.plist.lock". The target itself cannot serve, because each
  // write puts another file at its name and a lock would stay with the old one. The lock file is
  // left in place, since removing it could let two writers lock different files.
  std::string lockName = "." + parent->name + ".lock";
  kg::files::UniqueFd lock(::openat(parent->folder.get(), lockName.c_str(),
                                    O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
  if (!lock) return {};
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  // flock has no timeout, so it is tried without blocking about every millisecond until the
  // deadline. Errors other than a held lock or an interruption give up at once.
  while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return {};
    if (std::chrono::steady_clock::now() >= deadline) return {};
    timespec pause{0, 1'000'000};
    ::nanosleep(&pause, nullptr);
  }
  return lock;
}

}  // namespace

// Takes over the descriptor; a negative fd_ means that the lock was not obtained. While this
// object holds the lock, updateFile on the same path fails after the full wait, even in the same
// thread, because flock treats separately opened descriptors as rivals.
FileLock::FileLock(std::string_view devicePath) : fd_(lockBeside(devicePath).release()) {}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

// `change` gets an empty optional when the file is missing, unreadable or does not parse, and may
// fill it. If it returns false, nothing is written and the update counts as done; if it returns
// true but leaves the value empty, the update fails.
bool updateFile(std::string_view devicePath,
                const std::function<bool(std::optional<Value>&)>& change, Format format) {
  kg::files::UniqueFd lock = lockBeside(devicePath);
  if (!lock) return false;
  // Read only once the lock is held, or a change made by another updateFile in between would be
  // lost.
  std::optional<Value> value = readFile(devicePath);
  if (!change(value)) return true;
  return value && writeFile(devicePath, *value, format);
}

bool writeFileUnflushed(std::string_view devicePath, const Value& value, Format format) {
  auto parent = kg::files::openParent(devicePath);
  return parent && writeFileUnflushed(parent->folder.get(), parent->name, value, format);
}

bool writeFileUnflushed(int folder, const std::string& name, const Value& value, Format format) {
  auto bytes = encodedForFile(value, format);
  // The 0644 applies to a new file; replaceAtomically keeps the permissions of an existing regular
  // one. The false skips fsync, so readers still see a whole file, but a power cut may lose the
  // write.
  return kg::files::replaceAtomically(folder, name, bytes.data(), bytes.size(), 0644, false);
}

Dictionary readDictionary(std::string_view devicePath, Format* format) {
  auto value = readFile(devicePath, format);
  // A missing file, a broken one and one whose top value is no dictionary all give an empty
  // dictionary.
  if (Dictionary* dictionary = value ? value->asDictionary() : nullptr) {
    return std::move(*dictionary);
  }
  return {};
}

std::shared_ptr<const Dictionary> readSharedDictionary(std::string_view devicePath,
                                                       Format* format) {
  auto value = readSharedFile(devicePath, format);
  if (const Dictionary* dictionary = value ? value->asDictionary() : nullptr) {
    // Points at the dictionary but shares ownership of the whole value, which therefore lives as
    // long as the result.
    return {value, dictionary};
  }
  return std::make_shared<const Dictionary>();
}

Array readArray(std::string_view devicePath) {
  auto value = readFile(devicePath);
  if (Array* array = value ? value->asArray() : nullptr) return std::move(*array);
  return {};
}

}  // namespace plist
