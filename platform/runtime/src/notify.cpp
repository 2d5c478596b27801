// Darwin notifications between the processes of one device root.
//
// Each name has a counter file under the device root
// ("/private/var/run/kgnotify/names/<hash>", 8 bytes, mapped shared) that
// every post increments. Each process that observes anything binds one Unix
// datagram socket with an abstract name (so no socket path has to fit the
// 108-byte limit) and announces it with a marker file in
// "/private/var/run/kgnotify/observers". A post increments the counter, then
// sends one non-blocking wake-up byte to every announced socket; a socket
// that is gone (its process died) refuses it, and the poster deletes the
// marker. A woken process compares the counters of the names it observes
// with the values it last saw and delivers each changed name once, on its
// main run loop. Because the counter moves before the wake-up is sent, a
// wake-up that is dropped (a full queue) still leaves the change to be seen
// at the next wake-up, so the last post of a burst is never lost.
#include <CoreFoundation/CFNotificationCenter.h>
#include <CoreFoundation/notify.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/SafeFile.h>
#include <KGRuntime/DarwinDeliveries.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct __CFNotificationCenter {};

namespace {

constexpr const char* kNotifyFolder = "/private/var/run/kgnotify";
constexpr const char* kNamesFolder = "/private/var/run/kgnotify/names";
constexpr const char* kObserversFolder = "/private/var/run/kgnotify/observers";

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// The folders of one device root, made on first use. Files in them are
// opened by device path, so that no link placed there leads outside the root.
struct RootFolders {
  fs::path names;             // host path, to notice a counter file that was replaced
  std::string addressPrefix;  // abstract socket names of this root start so
};

// Nothing when the device root itself does not exist: posting makes no device.
std::optional<RootFolders> makeFolders() {
  std::error_code ec;
  if (!fs::is_directory(kg::files::root(), ec)) return std::nullopt;
  if (!kg::files::makeFolders(kNamesFolder) || !kg::files::makeFolders(kObserversFolder)) {
    return std::nullopt;
  }
  auto names = kg::files::resolve(kg::files::root(), kNamesFolder, true);
  if (!names) return std::nullopt;
  RootFolders folders{names->root, {}};
  for (const auto& name : names->names) folders.names /= name;
  fs::path canonical = fs::weakly_canonical(kg::files::root(), ec);
  folders.addressPrefix = "kgnotify/" + hex(fnv1a(canonical.string())) + "/";
  return folders;
}

// Resolving and making the folders costs far more than a post itself, so the
// result is kept per device root; `refresh` makes them again (a device that
// was removed and made anew). Entries replaced are kept, not freed, so the
// answer stays good while another thread refreshes.
const RootFolders* foldersOfCurrentRoot(bool refresh = false) {
  static std::mutex mutex;
  static auto* known = new std::map<std::string, std::unique_ptr<RootFolders>>;
  static auto* replaced = new std::vector<std::unique_ptr<RootFolders>>;
  std::string root = kg::files::root().string();
  std::lock_guard lock(mutex);
  auto& entry = (*known)[root];
  if (entry && !refresh) return entry.get();
  if (entry) replaced->push_back(std::move(entry));
  if (auto folders = makeFolders()) entry = std::make_unique<RootFolders>(std::move(*folders));
  return entry.get();
}

socklen_t abstractAddress(const std::string& name, sockaddr_un* address) {
  *address = {};
  address->sun_family = AF_UNIX;
  std::size_t length = std::min(name.size(), sizeof address->sun_path - 1);
  std::copy_n(name.data(), length, address->sun_path + 1);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// A new or cut-short counter starts at a random value, so that observers who
// saw the old one still notice the next post.
bool startCounter(int fd) {
  std::random_device random;
  std::uint64_t start = (static_cast<std::uint64_t>(random()) << 32) | random();
  return ftruncate(fd, sizeof start) == 0 && pwrite(fd, &start, sizeof start, 0) == sizeof start;
}

// The pages that counters are mapped at, for the bus error handler. A
// counter file cut short under its mapping (another process truncating it)
// faults at the next access, in whichever thread makes it. The handler puts
// a private page in its place, so that the access completes, and counts the
// cut in the page's slot (its low bits), so that the counter is mapped anew
// and a post made into the private page is made again.
class MappedPages {
 public:
  static constexpr std::uintptr_t kCuts = 0xfff;

  // A slot for a new page; called under the counters' lock.
  std::atomic<std::uintptr_t>* add(std::uintptr_t page) {
    if (used_ == last_->slots.size()) {
      auto* chunk = new Chunk;
      last_->next.store(chunk, std::memory_order_release);
      last_ = chunk;
      used_ = 0;
    }
    auto* slot = &last_->slots[used_++];
    slot->store(page, std::memory_order_release);
    return slot;
  }

  // In the signal handler: true when the address lies in a counter's page,
  // which is then cut loose.
  bool cutLoose(std::uintptr_t address, std::uintptr_t pageSize) {
    const std::uintptr_t page = address & ~(pageSize - 1);
    for (Chunk* chunk = &first_; chunk; chunk = chunk->next.load(std::memory_order_acquire)) {
      for (auto& slot : chunk->slots) {
        std::uintptr_t value = slot.load(std::memory_order_acquire);
        if (value == 0 || (value & ~kCuts) != page) continue;
        if (mmap(reinterpret_cast<void*>(page), pageSize, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
          return false;
        }
        while (!slot.compare_exchange_weak(value, page | ((value + 1) & kCuts))) {
        }
        return true;
      }
    }
    return false;
  }

 private:
  struct Chunk {
    std::array<std::atomic<std::uintptr_t>, 256> slots{};
    std::atomic<Chunk*> next{nullptr};
  };
  Chunk first_;
  Chunk* last_ = &first_;
  std::size_t used_ = 0;
};

MappedPages* mappedPages = new MappedPages;
std::uintptr_t pageSize = 0;
struct sigaction previousBusHandler;

void onBusError(int signal, siginfo_t* info, void* context) {
  if (mappedPages->cutLoose(reinterpret_cast<std::uintptr_t>(info->si_addr), pageSize)) return;
  // Not a counter's: as the signal would have gone without us.
  if ((previousBusHandler.sa_flags & SA_SIGINFO) && previousBusHandler.sa_sigaction) {
    previousBusHandler.sa_sigaction(signal, info, context);
  } else if (previousBusHandler.sa_handler != SIG_DFL && previousBusHandler.sa_handler != SIG_IGN) {
    previousBusHandler.sa_handler(signal);
  } else {
    ::signal(SIGBUS, SIG_DFL);  // the access faults again and ends the process
  }
}

void handleBusErrors() {
  static std::once_flag once;
  std::call_once(once, [] {
    pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previousBusHandler);
  });
}

struct Counter {
  explicit Counter(std::uint64_t* memory, std::atomic<std::uintptr_t>* slot)
      : value(*memory), page(slot) {}
  std::atomic_ref<std::uint64_t> value;
  std::atomic<std::uintptr_t>* page;
  bool cutLoose() const { return page->load(std::memory_order_acquire) & MappedPages::kCuts; }
};

// Shared counters, mapped once per file at an address that stays theirs (a
// mapping may still be read while another thread replaces it). A counter
// file that was replaced (its device made anew), cut short or cut loose is
// mapped again at the same address.
class Counters {
 public:
  Counter* counter(const fs::path& namesFolder, std::string_view name) {
    std::lock_guard lock(mutex_);
    // Looked up by folder and name as they come, with nothing to format.
    auto folder = mapped_.find(namesFolder.native());
    if (folder != mapped_.end()) {
      auto it = folder->second.find(name);
      // The file is checked through the descriptor kept open with its
      // mapping, without walking its path: one that was removed, replaced
      // (its device made anew) or cut short is mapped anew.
      struct stat info;
      if (it != folder->second.end() && it->second.counter && !it->second.counter->cutLoose() &&
          fstat(it->second.fd.get(), &info) == 0 && info.st_nlink > 0 &&
          info.st_size >= static_cast<off_t>(sizeof(std::uint64_t))) {
        return it->second.counter.get();
      }
    }
    return map(namesFolder, name);
  }

 private:
  struct Mapping {
    kg::files::UniqueFd fd;
    std::unique_ptr<Counter> counter;  // never freed: its page stays mapped
  };

  Counter* map(const fs::path& namesFolder, std::string_view name) {
    const std::string file = hex(fnv1a(name));
    struct stat info;
    kg::files::UniqueFd fd(
        kg::files::openOwnFile(std::string(kNamesFolder) + "/" + file, O_RDWR, 0666));
    if (!fd) return nullptr;
    if (fstat(fd.get(), &info) != 0 ||
        (info.st_size < static_cast<off_t>(sizeof(std::uint64_t)) && !startCounter(fd.get()))) {
      return nullptr;
    }
    handleBusErrors();
    auto& entry = mapped_[namesFolder.native()][std::string(name)];
    std::uintptr_t before = entry.counter ? entry.counter->page->load() : 0;
    void* at = entry.counter ? reinterpret_cast<void*>(before & ~MappedPages::kCuts) : nullptr;
    void* memory = mmap(at, sizeof(std::uint64_t), PROT_READ | PROT_WRITE,
                        MAP_SHARED | (at ? MAP_FIXED : 0), fd.get(), 0);
    if (memory == MAP_FAILED) return nullptr;
    entry.fd = std::move(fd);
    const auto page = reinterpret_cast<std::uintptr_t>(memory);
    if (!entry.counter) {
      entry.counter =
          std::make_unique<Counter>(static_cast<std::uint64_t*>(memory), mappedPages->add(page));
    } else {
      // A cut that came meanwhile leaves the slot counting it: mapped again next time.
      entry.counter->page->compare_exchange_strong(before, page);
    }
    return entry.counter.get();
  }

  std::mutex mutex_;
  std::map<std::string, std::map<std::string, Mapping, std::less<>>, std::less<>> mapped_;
};

Counters& counters() {
  static auto* instance = new Counters;
  return *instance;
}

// Marker files of this process, removed when it exits normally.
struct Markers {
  std::mutex mutex;
  std::vector<fs::path> paths;
  ~Markers() {
    std::lock_guard lock(mutex);
    for (auto& path : paths) unlink(path.c_str());
  }
};
Markers ownMarkers;

struct Observation {
  std::uint64_t id;
  const void* observer;
  CFNotificationCallback callback;
  std::string name;
};

// This process's socket and observations for one device root.
struct Connection {
  RootFolders folders;
  int socket = -1;
  std::map<std::string, std::uint64_t, std::less<>> lastSeen;
};

class DarwinCenter {
 public:
  void addObserver(const void* observer, CFNotificationCallback callback, const char* name) {
    if (!callback || !name || !*name) return;
    std::lock_guard lock(mutex_);
    Connection* connection = connectionOfCurrentRoot();
    if (!connection) {
      NSLog("Cannot observe the Darwin notification %@: the device %@ has no notification folder",
            name, kg::files::root().string());
      return;
    }
    for (auto& [id, observation] : observations_) {
      if (observation.observer == observer && observation.name == name &&
          observationRoot_[id] == connection) {
        observation.callback = callback;
        return;
      }
    }
    if (!connection->lastSeen.count(name)) {
      auto* counter = counters().counter(connection->folders.names, name);
      connection->lastSeen[name] = counter ? counter->value.load() : 0;
    }
    std::uint64_t id = nextId_++;
    observations_[id] = Observation{id, observer, callback, name};
    observationRoot_[id] = connection;
  }

  void removeObserver(const void* observer, const char* name) {
    std::lock_guard lock(mutex_);
    for (auto it = observations_.begin(); it != observations_.end();) {
      if (it->second.observer == observer && (!name || it->second.name == name)) {
        Connection* connection = observationRoot_[it->first];
        std::string removedName = it->second.name;
        observationRoot_.erase(it->first);
        it = observations_.erase(it);
        // Posts made while nobody here observes a name are not delivered to
        // a later observer of it.
        if (!isObserved(connection, removedName)) connection->lastSeen.erase(removedName);
      } else {
        ++it;
      }
    }
  }

 private:
  bool isObserved(Connection* connection, const std::string& name) const {
    for (auto& [id, observation] : observations_) {
      if (observation.name == name && observationRoot_.at(id) == connection) return true;
    }
    return false;
  }

  Connection* connectionOfCurrentRoot() {
    const RootFolders* folders = foldersOfCurrentRoot();
    if (!folders) return nullptr;
    auto it = connections_.find(folders->addressPrefix);
    if (it != connections_.end()) return it->second.get();
    auto connection = std::make_unique<Connection>();
    connection->folders = *folders;
    if (!open(*connection)) return nullptr;
    auto* result = connection.get();
    connections_[folders->addressPrefix] = std::move(connection);
    NSRunLoop::mainRunLoop().addFileDescriptor(result->socket,
                                               [this, result] { deliver(*result); });
    return result;
  }

  static bool open(Connection& connection) {
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    std::random_device random;
    std::string marker = std::to_string(getpid()) + "-" +
                         hex((static_cast<std::uint64_t>(random()) << 32) | random());
    sockaddr_un address;
    socklen_t length = abstractAddress(connection.folders.addressPrefix + marker, &address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
      close(fd);
      return false;
    }
    std::string markerPath = std::string(kObserversFolder) + "/" + marker;
    int markerFd = kg::files::openOwnFile(markerPath, O_WRONLY, 0666);
    if (markerFd < 0) {
      close(fd);
      return false;
    }
    close(markerFd);
    if (auto host = kg::files::hostPath(markerPath)) {
      std::lock_guard lock(ownMarkers.mutex);
      ownMarkers.paths.push_back(*host);
    }
    connection.socket = fd;
    return true;
  }

  // On the main run loop, when the socket is readable.
  static void drainWakeUps(int socket) {
    // Bounded, so that a flood of posts cannot hold the loop here.
    constexpr unsigned kBatch = 64;
    char bytes[kBatch];
    iovec buffers[kBatch];
    mmsghdr messages[kBatch] = {};
    for (unsigned i = 0; i < kBatch; ++i) {
      buffers[i] = {&bytes[i], 1};
      messages[i].msg_hdr.msg_iov = &buffers[i];
      messages[i].msg_hdr.msg_iovlen = 1;
    }
    for (int i = 0; i < 16 && recvmmsg(socket, messages, kBatch, MSG_DONTWAIT, nullptr) ==
                                  static_cast<int>(kBatch);
         ++i) {
    }
  }

  void deliver(Connection& connection) {
    drainWakeUps(connection.socket);
    std::vector<Observation> due;
    {
      std::lock_guard lock(mutex_);
      std::vector<std::string> changed;
      for (auto& [name, seen] : connection.lastSeen) {
        auto* counter = counters().counter(connection.folders.names, name);
        if (!counter) continue;
        std::uint64_t value = counter->value.load();
        if (value != seen) {
          seen = value;
          changed.push_back(name);
        }
      }
      for (auto& name : changed) {
        for (auto& [id, observation] : observations_) {
          if (observation.name == name && observationRoot_[id] == &connection) {
            due.push_back(observation);
          }
        }
      }
    }
    for (auto& observation : due) {
      {
        std::lock_guard lock(mutex_);
        if (!observations_.count(observation.id)) continue;  // removed by an earlier callback
      }
      observation.callback(CFNotificationCenterGetDarwinNotifyCenter(),
                           const_cast<void*>(observation.observer), observation.name.c_str(),
                           nullptr, nullptr);
      deliveries_.fetch_add(1, std::memory_order_relaxed);
    }
  }

 public:
  std::uint64_t deliveries() const { return deliveries_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> deliveries_{0};

  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Connection>> connections_;
  std::map<std::uint64_t, Observation> observations_;  // ids grow: registration order
  std::map<std::uint64_t, Connection*> observationRoot_;
  std::uint64_t nextId_ = 1;
};

DarwinCenter& darwinCenter() {
  static auto* center = new DarwinCenter;
  return *center;
}

}  // namespace

std::uint64_t kg::darwinDeliveries() {
  return darwinCenter().deliveries();
}

namespace {

int postSocket() {
  static int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  return fd;
}

// One wake-up byte to each marker's socket, in as few system calls as the
// kernel allows. A socket nobody is bound to any more refuses it: its process
// has died, and its marker is deleted. A full queue already holds a wake-up.
class WakeUps {
 public:
  // Addresses the messages to `markers`; done once per listing of them.
  void address(const std::string& prefix, const std::vector<std::string>& markers) {
    markers_ = markers;
    addresses_.resize(markers.size());
    messages_.resize(markers.size());
    for (std::size_t i = 0; i < markers.size(); ++i) {
      messages_[i] = {};
      messages_[i].msg_hdr.msg_name = &addresses_[i];
      messages_[i].msg_hdr.msg_namelen = abstractAddress(prefix + markers[i], &addresses_[i]);
      messages_[i].msg_hdr.msg_iov = &byte_;
      messages_[i].msg_hdr.msg_iovlen = 1;
    }
  }

  void send(int observersFd) {
    std::size_t next = 0;
    while (next < messages_.size()) {
      int sent =
          sendmmsg(postSocket(), messages_.data() + next,
                   static_cast<unsigned>(messages_.size() - next), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (sent > 0) {
        next += static_cast<std::size_t>(sent);
        continue;
      }
      if (sent < 0 && errno == ECONNREFUSED) unlinkat(observersFd, markers_[next].c_str(), 0);
      ++next;
    }
  }

 private:
  static inline char wake_ = 1;
  iovec byte_{&wake_, 1};
  std::vector<std::string> markers_;
  std::vector<sockaddr_un> addresses_;
  std::vector<mmsghdr> messages_;
};

// The observers folder's listing, read again only when the folder has
// changed. A change within the same tick of the file system's clock as the
// last listing could leave the folder's times as they were, so a listing
// taken that close to the folder's last change is not trusted.
class ObserverMarkers {
 public:
  // The wake-ups go to the markers listed last before the folder is checked,
  // so that they leave at once; a folder that has changed since is listed
  // again and every marker in it woken (a second wake-up finds nothing new).
  void post(const RootFolders& folders) {
    std::lock_guard lock(mutex_);
    const bool sent = folder_ && prefix_ == folders.addressPrefix;
    if (sent) wakeUps_.send(folder_.get());
    Listing listing = current(folders);
    if (listing == Listing::Relisted || (listing == Listing::Same && !sent)) {
      wakeUps_.send(folder_.get());
    }
  }

 private:
  static constexpr std::int64_t kClockTick = 50'000'000;  // nanoseconds, generously

  static std::int64_t nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  }

  enum class Listing { Same, Relisted, Failed };

  Listing current(const RootFolders& folders) {
    struct stat info;
    bool same = folder_ && prefix_ == folders.addressPrefix && fstat(folder_.get(), &info) == 0 &&
                info.st_nlink > 0 && nanoseconds(info.st_mtim) == changed_ &&
                listedAt_ - changed_ > kClockTick;
    if (same) return Listing::Same;
    folder_ = kg::files::UniqueFd(kg::files::openFile(kObserversFolder, O_RDONLY | O_DIRECTORY));
    if (!folder_ || fstat(folder_.get(), &info) != 0) return Listing::Failed;
    prefix_ = folders.addressPrefix;
    changed_ = nanoseconds(info.st_mtim);
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    listedAt_ = nanoseconds(now);
    markers_.clear();
    int listing = openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
    if (!entries) {
      if (listing >= 0) close(listing);
      folder_ = {};
      return Listing::Failed;
    }
    while (dirent* entry = readdir(entries)) {
      if (entry->d_name[0] != '.') markers_.emplace_back(entry->d_name);
    }
    closedir(entries);
    wakeUps_.address(prefix_, markers_);
    return Listing::Relisted;
  }

  std::mutex mutex_;
  kg::files::UniqueFd folder_;
  std::string prefix_;
  std::int64_t changed_ = 0;
  std::int64_t listedAt_ = 0;
  std::vector<std::string> markers_;
  WakeUps wakeUps_;
};

ObserverMarkers& observerMarkers() {
  static auto* instance = new ObserverMarkers;
  return *instance;
}

}  // namespace

int notify_post(const char* name) {
  if (!name || !*name) return NOTIFY_STATUS_INVALID_NAME;
  const RootFolders* folders = foldersOfCurrentRoot();
  auto* counter = folders ? counters().counter(folders->names, name) : nullptr;
  if (!counter) {
    folders = foldersOfCurrentRoot(true);
    counter = folders ? counters().counter(folders->names, name) : nullptr;
  }
  if (!counter) return NOTIFY_STATUS_FAILED;
  // A post that went into a page cut loose from its file is made again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::uintptr_t page = counter->page->load();
    counter->value.fetch_add(1);
    if (counter->page->load() == page && !(page & MappedPages::kCuts)) break;
    counter = counters().counter(folders->names, name);
    if (!counter) return NOTIFY_STATUS_FAILED;
  }
  observerMarkers().post(*folders);
  return NOTIFY_STATUS_OK;
}

CFNotificationCenterRef CFNotificationCenterGetDarwinNotifyCenter() {
  static __CFNotificationCenter center;
  return &center;
}

void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callBack, const char* name, const void*,
                                     CFNotificationSuspensionBehavior) {
  if (center != CFNotificationCenterGetDarwinNotifyCenter()) return;
  darwinCenter().addObserver(observer, callBack, name);
}

void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer,
                                        const char* name, const void*) {
  if (center != CFNotificationCenterGetDarwinNotifyCenter()) return;
  darwinCenter().removeObserver(observer, name);
}

void CFNotificationCenterRemoveEveryObserver(CFNotificationCenterRef center, const void* observer) {
  CFNotificationCenterRemoveObserver(center, observer, nullptr, nullptr);
}

void CFNotificationCenterPostNotification(CFNotificationCenterRef, const char* name, const void*,
                                          const void*, bool) {
  notify_post(name);
}
