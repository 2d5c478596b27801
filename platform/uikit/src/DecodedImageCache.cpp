/*
 * Shares decoded bitmaps across the process from one mutex-guarded cache that holds two maps: file
 * identity to pixels, and path to the identity last seen there. keptDecodedImage answers with a
 * stat and no open; after a null the caller opens the file and calls sharedDecodedImage, which
 * decodes on a miss and records the path for next time.
 */
#include "DecodedImageCache.h"

#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/FileIdentity.h>
#include <sys/stat.h>

#include <list>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kg::ui {
namespace {

using kg::FileIdentity;

// Enough for every page's images at scale 2; the least recently used go first.
constexpr std::size_t kMaxBytes = 4u << 20;
// On reaching this count all paths are forgotten at once, which costs an open for each but no
// decoding while the pixels are kept.
constexpr std::size_t kMaxPaths = 256;

// Files are told apart by device and inode, whatever path led to them.
std::string keyOf(const FileIdentity& identity) {
  return std::to_string(identity.device) + ':' + std::to_string(identity.inode);
}

// The files root is part of the key, so a device path under another root is another entry. The NUL
// cannot occur in a path and keeps the two parts apart.
std::string pathKeyOf(std::string_view devicePath) {
  std::string key = kg::files::root().native();
  key += '\0';
  key += devicePath;
  return key;
}

struct Entry {
  std::string key;
  FileIdentity identity;
  std::shared_ptr<const Bitmap> bitmap;
};

class Cache {
 public:
  std::shared_ptr<const Bitmap> find(const std::string& key, const FileIdentity& identity) {
    std::lock_guard lock(mutex_);
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // The same inode with another identity means the file was rewritten, so the old pixels go.
    if (!(it->second->identity == identity)) {
      drop(it);
      return nullptr;
    }
    // Splicing moves the entry to the front without invalidating the iterator that index_ holds.
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->bitmap;
  }

  void keep(const std::string& key, const FileIdentity& identity,
            std::shared_ptr<const Bitmap> bitmap) {
    std::size_t size = bitmap->data.size();
    // A larger bitmap would push out all the others and then itself.
    if (size > kMaxBytes) return;
    std::lock_guard lock(mutex_);
    // Decoding runs without the lock, so another thread may have stored this file already;
    // dropping that entry keeps bytes_ right.
    if (auto it = index_.find(key); it != index_.end()) drop(it);
    entries_.push_front({key, identity, std::move(bitmap)});
    index_[key] = entries_.begin();
    bytes_ += size;
    while (bytes_ > kMaxBytes) drop(index_.find(entries_.back().key));
  }

  // The identity that `pathKey` led to when it was last read settled.
  std::optional<FileIdentity> identityAt(const std::string& pathKey) {
    std::lock_guard lock(mutex_);
    auto it = paths_.find(pathKey);
    if (it == paths_.end()) return std::nullopt;
    return it->second;
  }

  void setIdentityAt(const std::string& pathKey, std::optional<FileIdentity> identity) {
    std::lock_guard lock(mutex_);
    if (!identity) {
      paths_.erase(pathKey);
      return;
    }
    if (paths_.size() >= kMaxPaths) paths_.clear();
    paths_[pathKey] = *identity;
  }

 private:
  using Index = std::map<std::string, std::list<Entry>::iterator, std::less<>>;
  // Needs the mutex held. The size is subtracted first, while the entry still exists.
  void drop(Index::iterator it) {
    bytes_ -= it->second->bitmap->data.size();
    entries_.erase(it->second);
    index_.erase(it);
  }
  std::mutex mutex_;
  std::list<Entry> entries_;  // most recently used first
  Index index_;
  std::size_t bytes_ = 0;
  std::unordered_map<std::string, FileIdentity> paths_;
};

Cache& cache() {
  // Never destroyed, so it can still be used while other statics are torn down at exit.
  static auto* instance = new Cache;
  return *instance;
}

}  // namespace

std::shared_ptr<const Bitmap> keptDecodedImage(std::string_view devicePath) {
  const std::string pathKey = pathKeyOf(devicePath);
  auto kept = cache().identityAt(pathKey);
  if (!kept) return nullptr;
  auto now = kg::currentIdentity(devicePath);
  if (!now || !(*now == *kept)) {
    cache().setIdentityAt(pathKey, std::nullopt);
    return nullptr;
  }
  return cache().find(keyOf(*now), *now);
}

std::shared_ptr<const Bitmap> sharedDecodedImage(
    std::string_view devicePath, timespec start, int fd,
    const std::function<std::shared_ptr<const Bitmap>(int fd)>& decode) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  // Taken before decoding: a file rewritten meanwhile is decoded again next time.
  const FileIdentity identity = FileIdentity::of(info);
  const std::string key = keyOf(identity);
  auto bitmap = cache().find(key, identity);
  if (!bitmap) {
    bitmap = decode(fd);
    if (bitmap) cache().keep(key, identity, bitmap);
  }
  const bool settled = bitmap && kg::isSettled(identity, start);
  // An unsettled file loses its path record, so the next request opens it again and checks the
  // identity from the descriptor.
  cache().setIdentityAt(pathKeyOf(devicePath), settled ? std::optional(identity) : std::nullopt);
  return bitmap;
}

}  // namespace kg::ui
