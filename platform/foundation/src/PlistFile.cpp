/*
 * Reads and writes whole files and, on top of that, property lists. The functions for device paths
 * translate the path and hand over to the host versions, so both share the same rules. A write
 * goes to a temporary file that is then renamed over the target, so readers find either the old
 * contents or the new ones. Reads return nothing on failure, except that readDictionary and
 * readArray turn it into an empty container.
 */
#include <KGFoundation/DevicePath.h>
#include <KGFoundation/PlistFile.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "Codec.h"

namespace fs = std::filesystem;

namespace kg {

namespace {

// Larger files are not property lists this system writes; they read as empty.
constexpr off_t kMaxReadSize = off_t{256} << 20;

// write may accept only part of the bytes: if 4096 of 10000 are taken, the next round offers the
// remaining 5904. A signal before anything was written just repeats the call.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// A rename is a change to the folder, so the folder needs its own fsync for the new name to
// survive a power loss. Failures are ignored, since the file is already in place.
void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool writeHostFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
  if (path.filename().empty()) return false;
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::string temporary = ".";
  temporary += path.filename().native();
  temporary += ".XXXXXX";
  // The temporary file lies in the target's folder because rename cannot cross file systems. For
  // "a.plist" the pattern is ".a.plist.XXXXXX".
  std::string pattern = (folder / temporary).string();
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return false;
  mode_t mode = 0644;
  struct stat existing;
  // mkostemp creates the file with mode 0600, so the mode is set explicitly: that of the regular
  // file being replaced, or 0644 for a new one.
  if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    mode = existing.st_mode & 07777;
  }
  // The contents must reach the disk before the rename; otherwise a crash could leave the final
  // name on an incomplete file.
  bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(pattern.c_str(), path.c_str()) != 0) {
    ::unlink(pattern.c_str());
    return false;
  }
  syncFolder(folder);
  return true;
}

std::optional<std::vector<std::uint8_t>> readHostFileBytes(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> result;
  struct stat info;
  // The check uses the open descriptor, so it concerns the same file that is read. Folders and
  // devices are refused.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxReadSize) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    bool ok = true;
    while (ok) {
      // The size from fstat is just a first guess, so a full buffer grows and is read again until
      // read returns 0. A 10 byte file fills 10 bytes, grows to 4106, gets 0 and is cut back to
      // 10. An empty file grows first, as a read of length 0 would prove nothing.
      if (done == bytes.size()) {
        if (bytes.size() >= static_cast<std::size_t>(kMaxReadSize)) {
          ok = false;
          break;
        }
        bytes.resize(bytes.size() + 4096);
      }
      ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ok = false;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    if (ok) {
      bytes.resize(done);
      result = std::move(bytes);
    }
  }
  ::close(fd);
  return result;
}

bool writeFileAtomically(std::string_view devicePath, std::span<const std::uint8_t> bytes) {
  auto host = device::hostPath(devicePath);
  return host && writeHostFileAtomically(*host, bytes);
}

std::optional<std::vector<std::uint8_t>> readFileBytes(std::string_view devicePath) {
  auto host = device::hostPath(devicePath);
  if (!host) return std::nullopt;
  return readHostFileBytes(*host);
}

}  // namespace kg

namespace plist {

namespace {

// XML is a preference: a value that does not fit it is written as binary instead. Readers pass no
// format to parse, so they need not know which was used.
std::vector<std::uint8_t> encodedForFile(const Value& value, Format format) {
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

std::optional<Value> readFile(std::string_view devicePath) {
  auto bytes = kg::readFileBytes(devicePath);
  if (!bytes) return std::nullopt;
  return parse(*bytes);
}

bool writeFile(std::string_view devicePath, const Value& value, Format format) {
  return kg::writeFileAtomically(devicePath, encodedForFile(value, format));
}

// A missing file, an unreadable one and one holding another type all give an empty dictionary.
// Callers that must tell these apart need readFile.
Dictionary readDictionary(std::string_view devicePath) {
  auto value = readFile(devicePath);
  if (Dictionary* dictionary = value ? value->asDictionary() : nullptr) {
    return std::move(*dictionary);
  }
  return {};
}

Array readArray(std::string_view devicePath) {
  auto value = readFile(devicePath);
  if (Array* array = value ? value->asArray() : nullptr) return std::move(*array);
  return {};
}

}  // namespace plist
