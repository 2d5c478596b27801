#pragma once
// Bundles that took their process down while it loaded or initialised them.
//
// While a process loads a bundle's code or creates its principal class, the
// bundle is recorded as being loaded. When the process dies or is killed
// meanwhile, its supervisor quarantines that bundle: it is not loaded again
// until one of its files changes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg {

// Records `bundlePath` (a device path) as being loaded by this process for the
// scope; nested scopes of one process keep the outermost record.
class LoadingBundle {
 public:
  explicit LoadingBundle(std::string bundlePath);
  ~LoadingBundle();
  LoadingBundle(const LoadingBundle&) = delete;
  LoadingBundle& operator=(const LoadingBundle&) = delete;

 private:
  bool recorded_ = false;
};

// True when the bundle is quarantined and its files are as they were then.
bool isQuarantined(std::string_view bundlePath);

// The supervisor's side, once the process `pid` has ended: quarantines the
// bundle it was loading, if any, with `reason`, and gives its path. The record
// is cleared either way.
std::optional<std::string> quarantineBundleBeingLoaded(int pid, std::string_view reason);

// The record of `pid`, which has ended without being asked about its bundle.
void forgetLoadingRecord(int pid);
// Removes the records of every process that is gone (killed before it could
// clear its own).
void forgetRecordsOfEndedProcesses();

struct QuarantinedBundle {
  std::string path;
  std::string reason;
};
// The bundles quarantined now whose files have not changed since.
std::vector<QuarantinedBundle> quarantinedBundles();

}  // namespace kg
