#include <KGDeviceFiles/BundleQuarantine.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGDeviceFiles/SafeFile.h>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace kg {

namespace {

constexpr const char* kLoadingFolder = "/private/var/run/kgloading";
constexpr const char* kQuarantinePath = "/private/var/db/kgsim/quarantine.plist";
constexpr const char* kFingerprintKey = "Fingerprint";
constexpr const char* kReasonKey = "Reason";

std::string loadingRecord(int pid) {
  return std::string(kLoadingFolder) + "/" + std::to_string(pid);
}

void mix(std::uint64_t& hash, std::string_view text) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  hash ^= 0xff;
  hash *= 0x100000001b3ULL;
}

std::string describeEntry(const fs::directory_entry& entry, const fs::path& top) {
  std::error_code ec;
  auto status = entry.symlink_status(ec);
  auto size = fs::is_regular_file(status) ? entry.file_size(ec) : 0;
  auto time = entry.last_write_time(ec).time_since_epoch().count();
  return entry.path().lexically_relative(top).string() + "|" +
         std::to_string(static_cast<int>(status.type())) + "|" + std::to_string(size) + "|" +
         std::to_string(time);
}

// Names, kinds, sizes and modification times of every file of the bundle (or
// of the one file a library is), so that any change to it gives another value.
std::string fingerprint(std::string_view bundlePath) {
  auto host = files::hostPath(bundlePath);
  std::error_code ec;
  if (!host || !fs::exists(*host, ec)) return "missing";
  std::vector<std::string> entries;
  if (!fs::is_directory(*host, ec))
    entries.push_back(describeEntry(fs::directory_entry(*host), {}));
  for (fs::recursive_directory_iterator it(*host, ec), end;
       !ec && it != end && entries.size() < 10000; it.increment(ec)) {
    entries.push_back(describeEntry(*it, *host));
  }
  std::sort(entries.begin(), entries.end());
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const auto& entry : entries) mix(hash, entry);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::mutex loadingMutex;
int loadingDepth = 0;

// This process's id without a system call at each load: asked once, and
// again in the child of a fork.
pid_t ownPid() {
  static pid_t pid = [] {
    ::pthread_atfork(nullptr, nullptr, [] { pid = ::getpid(); });
    return ::getpid();
  }();
  return pid;
}

// This process's record, made once per device and cleared between loads,
// since a widget page is loaded at every opening and making a file costs more
// than the rest of the record. A record that is empty or starts with a NUL
// names no bundle; it is removed at exit, or by the supervisor when the
// process ends otherwise. Its bytes are the file's own pages, mapped: what is
// stored there is what a reader of the file sees at once, also after this
// process is killed, and naming a bundle or clearing the record costs no
// system call, where a write to the file costs more than a page's build.
class LoadingRecord {
 public:
  // Longer than any path the host can open, with its NUL.
  static constexpr std::size_t kSize = 8192;

  ~LoadingRecord() { forget(); }

  // The record's bytes, or nullptr.
  char* bytes() {
    const std::string root = files::root().string();
    if (bytes_ && pid_ == ownPid() && root_ == root) return bytes_;
    if (pid_ == ownPid()) {
      forget();
    } else {
      unmap();  // the parent's record, still its own
    }
    fd_ = {};
    folder_ = {};
    pid_ = ownPid();
    root_ = root;
    const std::string path = loadingRecord(pid_);
    files::UniqueFd fd(files::openOwnFile(path, O_RDWR | O_TRUNC));
    if (!fd && errno == ENOENT && files::makeFolders(kLoadingFolder)) {
      fd = files::UniqueFd(files::openOwnFile(path, O_RDWR | O_TRUNC));
    }
    auto parent = files::openParent(path);
    if (!fd || !parent || ::ftruncate(fd.get(), kSize) != 0) return nullptr;
    void* mapped = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
    if (mapped == MAP_FAILED) return nullptr;
    bytes_ = static_cast<char*>(mapped);
    fd_ = std::move(fd);
    folder_ = std::move(parent->folder);
    name_ = std::move(parent->name);
    return bytes_;
  }

 private:
  void unmap() {
    if (bytes_) ::munmap(bytes_, kSize);
    bytes_ = nullptr;
  }
  void forget() {
    if (fd_ && folder_) ::unlinkat(folder_.get(), name_.c_str(), 0);
    unmap();
    fd_ = {};
    folder_ = {};
  }

  files::UniqueFd fd_;
  files::UniqueFd folder_;
  char* bytes_ = nullptr;
  std::string name_;
  std::string root_;
  pid_t pid_ = 0;
};

LoadingRecord loadingRecordFile;

}  // namespace

LoadingBundle::LoadingBundle(std::string bundlePath) {
  std::lock_guard lock(loadingMutex);
  if (loadingDepth++ > 0) return;
  // A path too long to fit could not be opened, so there is nothing to load.
  char* record = loadingRecordFile.bytes();
  if (!record || bundlePath.size() >= LoadingRecord::kSize) return;
  // The path ends at a NUL, so that clearing the record is one byte stored.
  std::memcpy(record, bundlePath.c_str(), bundlePath.size() + 1);
  recorded_ = true;
}

LoadingBundle::~LoadingBundle() {
  std::lock_guard lock(loadingMutex);
  if (--loadingDepth > 0 || !recorded_) return;
  if (char* record = loadingRecordFile.bytes()) record[0] = '\0';
}

bool isQuarantined(std::string_view bundlePath) {
  auto table = plist::readDictionary(kQuarantinePath);
  const auto* entry = plist::valueForKey(table, bundlePath);
  const auto* fields = entry ? entry->asDictionary() : nullptr;
  return fields && plist::stringForKey(*fields, kFingerprintKey) == fingerprint(bundlePath);
}

std::optional<std::string> quarantineBundleBeingLoaded(int pid, std::string_view reason) {
  std::string record = loadingRecord(pid);
  auto bytes = readFileBytes(record);
  if (auto parent = files::openParent(record)) {
    ::unlinkat(parent->folder.get(), parent->name.c_str(), 0);
  }
  if (!bytes) return std::nullopt;
  std::string path(bytes->begin(), std::find(bytes->begin(), bytes->end(), '\0'));
  if (path.empty()) return std::nullopt;
  files::makeFolders("/private/var/db/kgsim");
  plist::updateFile(kQuarantinePath, [&](std::optional<plist::Value>& file) {
    plist::Dictionary* read = file ? file->asDictionary() : nullptr;
    plist::Dictionary table = read ? std::move(*read) : plist::Dictionary{};
    table.insert_or_assign(path, plist::Value(plist::Dictionary{
                                     {kFingerprintKey, plist::Value(fingerprint(path))},
                                     {kReasonKey, plist::Value(std::string(reason))},
                                 }));
    file = plist::Value(std::move(table));
    return true;
  });
  return path;
}

void forgetLoadingRecord(int pid) {
  if (auto parent = files::openParent(loadingRecord(pid))) {
    ::unlinkat(parent->folder.get(), parent->name.c_str(), 0);
  }
}

void forgetRecordsOfEndedProcesses() {
  auto parent = files::openParent(loadingRecord(0));
  if (!parent) return;
  int listing = ::openat(parent->folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!entries) {
    if (listing >= 0) ::close(listing);
    return;
  }
  std::vector<std::string> ended;
  while (dirent* entry = ::readdir(entries)) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (pid > 0 && *end == '\0' && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      ended.emplace_back(entry->d_name);
    }
  }
  ::closedir(entries);
  for (const auto& name : ended) ::unlinkat(parent->folder.get(), name.c_str(), 0);
}

std::vector<QuarantinedBundle> quarantinedBundles() {
  std::vector<QuarantinedBundle> bundles;
  for (const auto& [path, entry] : plist::readDictionary(kQuarantinePath)) {
    const auto* fields = entry.asDictionary();
    if (!fields || plist::stringForKey(*fields, kFingerprintKey) != fingerprint(path)) continue;
    bundles.push_back({path, plist::stringForKey(*fields, kReasonKey).value_or("")});
  }
  return bundles;
}

}  // namespace kg
