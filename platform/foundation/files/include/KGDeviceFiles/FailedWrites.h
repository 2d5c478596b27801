#pragma once
// Writes of whole files that failed, in this process: each is logged with its
// reason when it fails, and whoever acted for someone (a control verb) can
// ask whether any write failed meanwhile, to say so instead of success.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kg {

struct FailedWrite {
  std::string path;
  std::string reason;
};

// Logs "Cannot save PATH: REASON" and keeps the failure for the watches.
void noteFailedWrite(std::string_view devicePath, std::string reason);

// The first write that failed in this process since the watch began.
class FailedWritesWatch {
 public:
  FailedWritesWatch();
  std::optional<FailedWrite> first() const;

 private:
  std::uint64_t start_;
};

}  // namespace kg
