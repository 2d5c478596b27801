#include "ProcText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

namespace kg::sys {

namespace {

// The text from offset 0 of an open file; false when a read fails.
bool readWhole(int fd, std::string& text) {
  char buffer[4096];
  for (off_t offset = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      offset += n;
    } else if (n == 0) {
      return true;
    } else if (errno != EINTR) {
      return false;
    }
  }
}

// Files of the host's own /proc stay open: reading one again from offset 0
// makes its text afresh, and costs a third of opening it again. Other
// folders (a test's stand-in /proc) are opened at each read, as their files
// may be replaced.
class OpenProcFiles {
 public:
  static OpenProcFiles& instance() {
    static auto* files = new OpenProcFiles;
    return *files;
  }
  std::string read(const std::string& path) {
    std::string text;
    std::lock_guard lock(mutex_);
    int& fd = fds_.try_emplace(path, -1).first->second;
    // A file kept from before may fail (/proc/net is the opener's own, and a
    // forked child may outlive it): it is opened once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return text;
      if (readWhole(fd, text)) return text;
      ::close(fd);
      fd = -1;
      text.clear();
    }
    return text;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, int> fds_;
};

// The host's files about itself, not about one process.
bool keptOpen(const std::string& path) {
  if (!path.starts_with("/proc/")) return false;
  std::string_view first = std::string_view(path).substr(6);
  first = first.substr(0, first.find('/'));
  return first != "self" && first != "thread-self" &&
         first.find_first_not_of("0123456789") != std::string_view::npos;
}

}  // namespace

std::string readProcFile(const std::filesystem::path& path) {
  if (keptOpen(path.native())) return OpenProcFiles::instance().read(path.native());
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  if (!readWhole(fd, text)) text.clear();
  ::close(fd);
  return text;
}

std::string_view nextLine(std::string_view& text) {
  const auto end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

std::string_view nextWord(std::string_view& line) {
  const auto start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    line = {};
    return {};
  }
  line.remove_prefix(start);
  const auto end = line.find_first_of(" \t");
  const std::string_view word = line.substr(0, end);
  line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  return word;
}

}  // namespace kg::sys
