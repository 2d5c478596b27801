#pragma once
// One file system's statistics, taken once when the object is made.
#include <Foundation/NSObject.h>

#include <cstdint>
#include <string>

class RvsStats : public NSObject {
 public:
  struct Statistics {
    std::uint32_t blockSize = 0;
    std::uint64_t availableBlocks = 0;
  };

  // A path that cannot be read leaves the statistics zero.
  static std::shared_ptr<RvsStats> initWithFilePath(const std::string& path);

  const Statistics& tStats() const { return tStats_; }
  // The available space as "%.2f" and " KB", " MB" or " GB".
  std::string getAvailableDiskSpace() const;

 private:
  Statistics tStats_;
};
