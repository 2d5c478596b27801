#include <DeviceFormats.h>
#include <KGBSD/mount.h>
#include <VitalsDevice/RvsStats.h>

std::shared_ptr<RvsStats> RvsStats::initWithFilePath(const std::string& path) {
  auto stats = std::make_shared<RvsStats>();
  struct kg::bsd::statfs st {};
  if (kg::bsd::statfs(path.c_str(), &st) == 0) stats->tStats_ = {st.f_bsize, st.f_bavail};
  return stats;
}

std::string RvsStats::getAvailableDiskSpace() const {
  return kg::devinfo::availableDiskSpaceText(tStats_.blockSize, tStats_.availableBlocks);
}
