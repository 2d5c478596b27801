#pragma once
// Puts the torch out when the process whose capture session lit it is gone,
// as the phone does when a program holding the flash ends. It lives beside
// the radio owner, in the radio daemon or in a test's own process.
#include <memory>

namespace kg::device {

class TorchKeeper {
 public:
  // Watches the holder of the moment, and each new one kTorchChangedNotification
  // announces, on the current (main) run loop.
  TorchKeeper();
  ~TorchKeeper();
  TorchKeeper(const TorchKeeper&) = delete;
  TorchKeeper& operator=(const TorchKeeper&) = delete;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace kg::device
