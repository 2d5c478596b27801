// The state file's lock and cache protocol: writers replace the file whole
// under the lock, readers keep what they read while the file is provably the
// same.
#include <KGDevice/State.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/FileIdentity.h>
#include <KGDeviceFiles/OneLook.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGDeviceFiles/SafeFile.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include "StateEncoding.h"

namespace kg::device {
namespace {

using detail::fromDict;
using detail::toDict;

// The state file's fields, and what they decode to when that does not hang on
// the profile's defaults.
struct Stored {
  plist::Value fields;
  std::optional<State> state;
};

enum class Access { Read, Write };

// The lock file beside the state stays open in the process. flock does not
// tell the threads of one process apart, so they take turns on a mutex too;
// a forked child opens its own, as one shared with its parent would not
// exclude it.
class StateLockFile {
 public:
  StateLockFile() {
    ::pthread_atfork(nullptr, nullptr, [] { instance().forgetInChild(); });
  }
  static StateLockFile& instance() {
    static auto* file = new StateLockFile;
    return *file;
  }

  std::mutex turns;

  // The state's folder, open beside the lock; -1 when it is not. Called with
  // `turns` held.
  int folder() const { return folder_.get(); }

  // The state as this process last read or wrote it, while the file is
  // provably the same: writers count their writes in the lock file, so one
  // that came between shows in the count even within one tick of the file's
  // times, and a file replaced otherwise shows in its identity. Called with
  // `turns` and the lock held.
  std::shared_ptr<const Stored> knownFields(std::uint64_t generation) const {
    if (fd_ < 0 || !known_ || generation != known_->generation) return nullptr;
    auto identity = currentIdentity(kStatePath);
    return identity && known_->identity == identity ? known_->fields : nullptr;
  }
  // `identity` is taken before the file is read, so that a replacement
  // meanwhile shows; a file without one (missing) is read again each time.
  std::shared_ptr<const Stored> know(std::optional<FileIdentity> identity, std::uint64_t generation,
                                     Stored stored) {
    auto kept = std::make_shared<const Stored>(std::move(stored));
    if (fd_ >= 0) known_ = Known{generation, identity, kept};
    return kept;
  }
  void forget() { known_.reset(); }

  // The lock file holds the write count and, after it, whether Notification
  // Center is open: that flag changes at every opening and closing, and one
  // byte written in place costs far less than a new state file.
  struct Record {
    std::uint64_t generation = 0;
    bool notificationCenterOpen = false;
  };
  Record record() const {
    unsigned char bytes[sizeof(std::uint64_t) + 1] = {};
    Record r;
    ssize_t got = fd_ >= 0 ? ::pread(fd_, bytes, sizeof bytes, 0) : -1;
    if (got >= static_cast<ssize_t>(sizeof r.generation)) {
      std::memcpy(&r.generation, bytes, sizeof r.generation);
    }
    r.notificationCenterOpen = got == sizeof bytes && bytes[sizeof r.generation] == 1;
    return r;
  }
  // Called with the file open (`open`).
  bool setNotificationCenterOpen(bool open) {
    OneLook::noteChange();
    unsigned char byte = open ? 1 : 0;
    return fd_ >= 0 && ::pwrite(fd_, &byte, 1, sizeof(std::uint64_t)) == 1;
  }
  // Called with the lock held exclusively, after a write.
  std::uint64_t countWrite() {
    std::uint64_t count = record().generation + 1;
    if (::pwrite(fd_, &count, sizeof count, 0) != sizeof count) forget();
    return count;
  }

  // Opens the file of the current device, and locks it for a writer; -1
  // when it cannot be had. Called with `turns` held.
  int open(Access access) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::string root = kg::files::root().string();
      if (fd_ < 0 || root != root_) reopen(root);
      if (fd_ < 0) return -1;
      if (access == Access::Write) ::flock(fd_, LOCK_EX);
      // A lock file removed meanwhile (a device made afresh) locks nothing.
      struct stat info;
      if (::fstat(fd_, &info) == 0 && info.st_nlink > 0) return fd_;
      if (access == Access::Write) ::flock(fd_, LOCK_UN);
      close();
    }
    return -1;
  }

 private:
  void reopen(const std::string& root) {
    close();
    std::string path = std::string(kStatePath) + ".lock";
    fd_ = kg::files::openOwnFile(path, O_RDWR);
    if (fd_ < 0 && errno == ENOENT) {
      kg::files::makeFolders(path.substr(0, path.rfind('/')));
      fd_ = kg::files::openOwnFile(path, O_RDWR);
    }
    // Removing the folder removes the lock file too, which lock() notices.
    if (auto parent = kg::files::openParent(kStatePath); parent && fd_ >= 0) {
      folder_ = std::move(parent->folder);
    }
    root_ = root;
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    folder_ = kg::files::UniqueFd();
    known_.reset();
  }
  void forgetInChild() {
    close();
    new (&turns) std::mutex;  // a thread of the parent may have held it
  }
  struct Known {
    std::uint64_t generation = 0;
    std::optional<FileIdentity> identity;
    std::shared_ptr<const Stored> fields;
  };
  int fd_ = -1;
  kg::files::UniqueFd folder_;
  std::string root_;
  std::optional<Known> known_;
};

// The file beside the state, for the scope: locked for writers, so that a
// read-change-write is never lost in between. Readers need no lock: a state
// file is replaced whole, and never rewritten in place while anyone has it
// open, and a writer changes the file before its count.
class StateLock {
 public:
  explicit StateLock(Access access = Access::Write) {
    // A reader inside a writer's change (on its thread) is covered already.
    if (heldHere) return;
    auto& file = StateLockFile::instance();
    file.turns.lock();
    heldHere = owns_ = true;
    locked_ = access == Access::Write;
    fd_ = file.open(access);
  }
  ~StateLock() {
    if (!owns_) return;
    if (fd_ >= 0 && locked_) ::flock(fd_, LOCK_UN);
    heldHere = false;
    StateLockFile::instance().turns.unlock();
  }
  StateLock(const StateLock&) = delete;
  StateLock& operator=(const StateLock&) = delete;

 private:
  static thread_local bool heldHere;
  bool owns_ = false;
  bool locked_ = false;
  int fd_ = -1;
};

thread_local bool StateLock::heldHere = false;

// The state is the device's run-time record: each change replaces the file
// atomically, so a writer killed half way leaves the old state, never a torn
// one; it is not flushed, as it is rewritten at every turn of the device
// (a radio, a lock, a program launched).
// Called under an exclusive StateLock.
bool storeFields(const State& state) {
  plist::Value fields(toDict(state));
  auto& file = StateLockFile::instance();
  bool stored = false;
  if (int folder = file.folder(); folder >= 0) {
    std::string_view path = kStatePath;
    stored =
        plist::writeFileUnflushed(folder, std::string(path.substr(path.rfind('/') + 1)), fields);
  } else {
    stored = plist::writeFileUnflushed(kStatePath, fields);
  }
  if (!stored) {
    file.forget();
    return false;
  }
  std::uint64_t generation = file.countWrite();
  file.know(currentIdentity(kStatePath), generation, Stored{std::move(fields), state});
  return true;
}

// The state file as stored, kept while it is unchanged. Called under a StateLock.
std::shared_ptr<const Stored> storedFields(std::uint64_t generation) {
  auto& file = StateLockFile::instance();
  if (auto known = file.knownFields(generation)) return known;
  auto identity = currentIdentity(kStatePath);
  plist::Value fields(plist::readDictionary(kStatePath));
  State state = fromDict(*fields.asDictionary(), initialState(currentProfile()));
  // Only a file with every field decodes the same whatever the profile says now.
  bool complete = plist::Value(toDict(state)) == fields;
  return file.know(identity, generation,
                   Stored{std::move(fields), complete ? std::optional(state) : std::nullopt});
}

// Fields the file lacks take the profile's defaults, read afresh.
State stateOf(const Stored& stored, const StateLockFile::Record& record) {
  State s = stored.state ? *stored.state
                         : fromDict(*stored.fields.asDictionary(), initialState(currentProfile()));
  s.notificationCenterOpen = record.notificationCenterOpen;
  return s;
}

}  // namespace

State initialState(const Profile& profile) {
  State s;
  s.cellularData = profile.hasCellular;
  s.cellularDataBeforeAirplaneMode = profile.hasCellular;
  return s;
}

State currentState() {
  // Within one look, the state as first read stands for the rest of it.
  thread_local struct {
    std::uint64_t look = 0;
    std::string root;
    State state;
  } looked;
  const auto look = OneLook::current();
  if (look != 0 && looked.look == look && looked.root == kg::files::root().native()) {
    return looked.state;
  }
  StateLock lock(Access::Read);
  auto record = StateLockFile::instance().record();
  State state = stateOf(*storedFields(record.generation), record);
  if (look != 0) looked = {look, kg::files::root().native(), state};
  return state;
}

bool writeState(const State& state) {
  StateLock lock;
  return StateLockFile::instance().setNotificationCenterOpen(state.notificationCenterOpen) &&
         storeFields(state);
}

bool updateState(const std::function<void(State&)>& change) {
  StateLock lock;
  auto& file = StateLockFile::instance();
  const auto record = file.record();
  const auto stored = storedFields(record.generation);
  const State before = stateOf(*stored, record);
  State s = before;
  change(s);
  if (s.notificationCenterOpen != before.notificationCenterOpen &&
      !file.setNotificationCenterOpen(s.notificationCenterOpen)) {
    return false;
  }
  s.notificationCenterOpen = before.notificationCenterOpen;
  // A change that changes nothing leaves the file as it is.
  if (s == before) return true;
  return storeFields(s);
}

bool setNotificationCenterOpen(bool open) {
  // Every writer sets the byte outright, never from what it read, so one
  // written in place needs no writer's lock: two flock calls at each opening.
  StateLock lock(Access::Read);
  return StateLockFile::instance().setNotificationCenterOpen(open);
}

}  // namespace kg::device
