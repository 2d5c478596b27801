/*
 * Builds a throwaway device tree on the host, makes it the current device root, runs kgsim on it
 * and deletes it at the end. The root sits in a fresh private folder and is filled through
 * makeDevice, or by kgsim init in installed(). A kgsim call goes through run(), which captures
 * output and status, and sets ranKgsim_, so that the destructor knows to send shutdown before the
 * tree goes. The file and log helpers reach the tree through host().
 */
#include <KGDeviceFiles/DevicePath.h>
#include <KGTesting/TemporaryDevice.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

namespace kg::testing {

namespace {

constexpr const char* kSystemLogPath = "/private/var/log/syslog";

// The root is "device" in a private folder of its own, so that what a test
// puts beside the root stays its own too.
fs::path makeTemporaryRoot(const fs::path& base) {
  // mkdtemp writes the real name over the six X characters, so the string must be writable and
  // names the new folder afterwards.
  std::string pattern = (base / "kg-device-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot make a temporary device root in " + base.string() + ": " +
                             std::strerror(errno));
  }
  fs::path root = fs::path(pattern) / "device";
  fs::create_directory(root);
  return root;
}

fs::path temporaryBase(TemporaryDevice::Listing listing) {
  // Without a writable /dev/shm, CreationOrder falls back to the usual temporary folder with no
  // error.
  if (listing == TemporaryDevice::Listing::CreationOrder && ::access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  return fs::temp_directory_path();
}

std::string kgsimPath() {
  const char* dir = std::getenv("KG_BIN_DIR");
  if (!dir || !*dir) throw std::runtime_error("KG_BIN_DIR is not set; run the test through ctest");
  std::string path = std::string(dir) + "/kgsim";
  if (::access(path.c_str(), X_OK) != 0) throw std::runtime_error("no kgsim at " + path);
  return path;
}

// Tests take permissions away inside the root; give them back so it can go.
void removeTree(const fs::path& root) {
  std::error_code ec;
  if (fs::remove_all(root, ec) != static_cast<std::uintmax_t>(-1) && !ec) return;
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(
           root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // The walk enters a folder only on the next increment, after its permissions are back. Links
    // are left out because fs::permissions would follow them and change their targets.
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
  }
  fs::remove_all(root, ec);
}

CommandResult run(const std::vector<std::string>& words, const std::vector<std::string>& env) {
  int out[2], err[2];
  // Close-on-exec keeps these descriptors out of kgsim; the dup2 copies on 1 and 2 do not inherit
  // the flag and stay open.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot make pipes for kgsim");
  }
  // These pointers borrow from words and env. Building the arrays before fork leaves the child
  // with nothing but system calls until execve.
  std::vector<char*> argv, envp;
  for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  CommandResult result;
  // Both pipes are read as data comes: waiting on one alone could hang once kgsim fills the other.
  // The parent's write ends are closed above, or the reads would never meet the end of the output.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A normal exit gives its own code, 127 if execve failed; a signal gives 128 plus its number, so
  // SIGKILL (9) reads as 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace

TemporaryDevice::TemporaryDevice(Listing listing)
    : TemporaryDevice(makeTemporaryRoot(temporaryBase(listing)), false) {}

TemporaryDevice::TemporaryDevice(fs::path root, bool viaKgsim) : root_(std::move(root)) {
  if (!viaKgsim) {
    if (auto made = kg::files::makeDevice(root_); !made) {
      // A throw from here skips the destructor, so the folder has to be removed by hand.
      removeTree(outside());
      throw std::runtime_error("cannot make the device: " + made.reason());
    }
  }
  makeCurrent();
}

TemporaryDevice TemporaryDevice::installed(const std::string& model, Listing listing) {
  kgsimPath();  // first, so that a missing kgsim leaves no root behind
  // With true the root stays empty for kgsim init to fill. The device object is complete by now,
  // so its destructor cleans up if init fails.
  TemporaryDevice device(makeTemporaryRoot(temporaryBase(listing)), true);
  CommandResult made = device.kgsim({"init", "--model", model});
  if (made.status != 0) throw std::runtime_error("kgsim init failed: " + made.err);
  return device;
}

TemporaryDevice::TemporaryDevice(TemporaryDevice&& other) noexcept
    : root_(std::move(other.root_)), ranKgsim_(other.ranKgsim_) {
  // An empty root tells the destructor that there is nothing left to remove.
  other.root_.clear();
}

TemporaryDevice::~TemporaryDevice() {
  if (root_.empty()) return;
  // Quietly does nothing on a device that is not booted.
  if (ranKgsim_) kgsim({"shutdown"});
  removeTree(outside());
}

fs::path TemporaryDevice::host(std::string_view devicePath) const {
  // relative_path drops the leading slash; an absolute right-hand side would replace root_
  // altogether. So /Library/note.txt becomes root_/Library/note.txt.
  return root_ / fs::path(devicePath).relative_path();
}

void TemporaryDevice::makeCurrent() const {
  kg::files::setRoot(root_);
}

CommandResult TemporaryDevice::kgsim(const std::vector<std::string>& args) const {
  std::vector<std::string> words{kgsimPath()};
  // Set once kgsimPath() has succeeded, so a kgsim missing from the start does not make the
  // destructor try shutdown.
  ranKgsim_ = true;
  words.insert(words.end(), args.begin(), args.end());
  std::vector<std::string> env{"KG_DEVICE_ROOT=" + root_.string(),
                               "KG_SIM_WATCH_PID=" + std::to_string(::getpid())};
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    if (!entry.starts_with("KG_DEVICE_ROOT=") && !entry.starts_with("KG_SIM_WATCH_PID=")) {
      env.emplace_back(entry);
    }
  }
  return run(words, env);
}

CommandResult TemporaryDevice::boot(const std::vector<std::string>& words) const {
  std::vector<std::string> args{"boot"};
  args.insert(args.end(), words.begin(), words.end());
  return kgsim(args);
}

std::string TemporaryDevice::log() const {
  std::ifstream in(host(kSystemLogPath), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> TemporaryDevice::logTexts() const {
  std::vector<std::string> texts;
  std::istringstream log(this->log());
  for (std::string line; std::getline(log, line);) {
    // "Mon dd hh:mm:ss " is 16 characters; a line without the prefix continues a text.
    auto text = line.find("]: ");
    // "Jan 02 03:04:05 host app[7]: hello" gives "hello". The first "]: " is the cut, so a later
    // one stays in the text; unstamped lines before the first entry are dropped.
    if (line.size() > 16 && line[3] == ' ' && line[6] == ' ' && line[15] == ' ' &&
        text != std::string::npos) {
      texts.push_back(line.substr(text + 3));
    } else if (!texts.empty()) {
      texts.back() += "\n" + line;
    }
  }
  return texts;
}

void TemporaryDevice::clearLog() const {
  std::error_code ec;
  fs::resize_file(host(kSystemLogPath), 0, ec);
}

void TemporaryDevice::writeFile(std::string_view devicePath, std::string_view contents) const {
  auto path = host(devicePath);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

void TemporaryDevice::writePNG(std::string_view devicePath) const {
  static const unsigned char kPNG[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
      0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
      0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x19, 0x60, 0x0c, 0x00, 0x47, 0xca, 0x07, 0xf9, 0x67, 0x59,
      0x6e, 0xb7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  // The size is passed along because the bytes contain zeros, and a view made from the pointer
  // alone would end at the first.
  writeFile(devicePath, std::string_view(reinterpret_cast<const char*>(kPNG), sizeof kPNG));
}

void TemporaryDevice::makeFolder(std::string_view devicePath) const {
  fs::create_directories(host(devicePath));
}

void TemporaryDevice::copyIntoDevice(const fs::path& hostPath, std::string_view devicePath) const {
  if (devicePath.empty() || devicePath.front() != '/') {
    throw std::invalid_argument("device paths start with /: " + std::string(devicePath));
  }
  fs::path target = host(devicePath);
  fs::create_directories(target.parent_path());
  // Clearing the target keeps files of an earlier copy from mixing with the new ones; links in the
  // source are copied as links.
  fs::remove_all(target);
  fs::copy(hostPath, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

CommandResult runShell(const std::string& command) {
  CommandResult result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) result.out.append(buf, n);
  int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace kg::testing
