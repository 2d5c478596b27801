#include "DecodedImageCache.h"

#include <sys/stat.h>

#include <list>
#include <map>
#include <mutex>
#include <string>

namespace kg::ui {
namespace {

// Enough for every page's images at scale 2; the least recently used go first.
constexpr std::size_t kMaxBytes = 4u << 20;

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};

// Files are told apart by device and inode, whatever path led to them.
std::string keyOf(const FileIdentity& identity) {
  return std::to_string(identity.device) + ':' + std::to_string(identity.inode);
}

struct Entry {
  std::string path;
  FileIdentity identity;
  std::shared_ptr<const Bitmap> bitmap;
};

class Cache {
 public:
  std::shared_ptr<const Bitmap> find(const std::string& path, const FileIdentity& identity) {
    std::lock_guard lock(mutex_);
    auto it = index_.find(path);
    if (it == index_.end()) return nullptr;
    if (!(it->second->identity == identity)) {
      drop(it);
      return nullptr;
    }
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->bitmap;
  }

  void keep(const std::string& path, const FileIdentity& identity,
            std::shared_ptr<const Bitmap> bitmap) {
    std::size_t size = bitmap->data.size();
    if (size > kMaxBytes) return;
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(path); it != index_.end()) drop(it);
    entries_.push_front({path, identity, std::move(bitmap)});
    index_[path] = entries_.begin();
    bytes_ += size;
    while (bytes_ > kMaxBytes) drop(index_.find(entries_.back().path));
  }

 private:
  using Index = std::map<std::string, std::list<Entry>::iterator, std::less<>>;
  void drop(Index::iterator it) {
    bytes_ -= it->second->bitmap->data.size();
    entries_.erase(it->second);
    index_.erase(it);
  }
  std::mutex mutex_;
  std::list<Entry> entries_;  // most recently used first
  Index index_;
  std::size_t bytes_ = 0;
};

Cache& cache() {
  static auto* instance = new Cache;
  return *instance;
}

}  // namespace

std::shared_ptr<const Bitmap> sharedDecodedImage(
    int fd, const std::function<std::shared_ptr<const Bitmap>(int fd)>& decode) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  // Taken before decoding: a file rewritten meanwhile is decoded again next time.
  FileIdentity identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
  const std::string key = keyOf(identity);
  if (auto bitmap = cache().find(key, identity)) return bitmap;
  auto bitmap = decode(fd);
  if (bitmap) cache().keep(key, identity, bitmap);
  return bitmap;
}

}  // namespace kg::ui
