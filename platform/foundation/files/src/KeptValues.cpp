/*
 * Caches parsed property lists with the identity of their files. keptValue() hands a value out
 * only after comparing that identity with the file's present one; on a mismatch the caller reads
 * again, asks keepable() and stores the result with keepValue(). The least recently used entries
 * go first when the limits on files or bytes are passed.
 */
#include "KeptValues.h"

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kg::files::detail {
namespace {

// Settings files are small; a large file is read each time rather than pinned.
constexpr off_t kMaxFileBytes = 256 << 10;
// Counted in file sizes, not in the memory of parsed values; eight files of the largest size fill
// it.
constexpr off_t kMaxBytes = 2 << 20;
constexpr std::size_t kMaxFiles = 64;

struct Kept {
  std::string key;
  kg::FileIdentity identity;
  plist::Value value;
  plist::Format format;
};

class Cache {
 public:
  std::shared_ptr<const Kept> find(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Moves the entry to the front without invalidating the iterator the index holds.
    entries_.splice(entries_.begin(), entries_, it->second);
    return *it->second;
  }

  void keep(std::shared_ptr<const Kept> kept) {
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(kept->key); it != index_.end()) drop(it);
    bytes_ += kept->identity.size;
    entries_.push_front(std::move(kept));
    index_[entries_.front()->key] = entries_.begin();
    while (entries_.size() > kMaxFiles || bytes_ > kMaxBytes) {
      drop(index_.find(entries_.back()->key));
    }
  }

  void forget(const std::string& key, const Kept* kept) {
    std::lock_guard lock(mutex_);
    // The pointer is compared because another thread may have stored a newer value under this key
    // since find(); that one must stay.
    if (auto it = index_.find(key); it != index_.end() && it->second->get() == kept) drop(it);
  }

 private:
  using Entries = std::list<std::shared_ptr<const Kept>>;  // most recently used first
  using Index = std::unordered_map<std::string, Entries::iterator>;
  // The caller holds the mutex. The size is taken off before the erase, which may free the entry.
  void drop(Index::iterator it) {
    bytes_ -= (*it->second)->identity.size;
    entries_.erase(it->second);
    index_.erase(it);
  }
  std::mutex mutex_;
  Entries entries_;
  Index index_;
  off_t bytes_ = 0;
};

Cache& cache() {
  static auto* instance = new Cache;
  return *instance;
}

std::string keyOf(const std::filesystem::path& root, std::string_view devicePath) {
  std::string key = root.native();
  key += '\0';
  key += devicePath;
  return key;
}

}  // namespace

std::shared_ptr<const plist::Value> keptValue(const std::filesystem::path& root,
                                              std::string_view devicePath, plist::Format* format) {
  const std::string key = keyOf(root, devicePath);
  auto kept = cache().find(key);
  if (!kept) return nullptr;
  auto identity = kg::currentIdentity(root, devicePath);
  if (!identity || !(*identity == kept->identity)) {
    cache().forget(key, kept.get());
    return nullptr;
  }
  if (format) *format = kept->format;
  // The pointer shares ownership of the whole entry, so the value outlives its removal from the
  // cache.
  return {kept, &kept->value};
}

bool keepable(const kg::FileIdentity& identity, timespec start) {
  return identity.size <= kMaxFileBytes && kg::isSettled(identity, start);
}

std::shared_ptr<const plist::Value> keepValue(const std::filesystem::path& root,
                                              std::string_view devicePath,
                                              const kg::FileIdentity& identity, plist::Value value,
                                              plist::Format format) {
  auto kept = std::make_shared<const Kept>(
      Kept{keyOf(root, devicePath), identity, std::move(value), format});
  cache().keep(kept);
  return {kept, &kept->value};
}

}  // namespace kg::files::detail
