/*
 * Records failed saves in one mutex-guarded list for the process, so that a watch can tell the
 * first one since it was made. A watch remembers only the count at its construction and compares
 * it later.
 */
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/FailedWrites.h>

#include <deque>
#include <mutex>
#include <utility>

namespace kg {
namespace {

// The last failures, numbered from the first of the process.
struct Failures {
  std::mutex mutex;
  std::uint64_t count = 0;
  std::deque<FailedWrite> last;
};

Failures& failures() {
  // Never destroyed, so it stays usable during exit.
  static auto* instance = new Failures;
  return *instance;
}

constexpr std::size_t kKept = 16;

}  // namespace

void noteFailedWrite(std::string_view devicePath, std::string reason) {
  FailedWrite failure{std::string(devicePath), std::move(reason)};
  NSLog("Cannot save %@: %@", failure.path, failure.reason);
  auto& all = failures();
  std::lock_guard lock(all.mutex);
  ++all.count;
  all.last.push_back(std::move(failure));
  if (all.last.size() > kKept) all.last.pop_front();
}

FailedWritesWatch::FailedWritesWatch() {
  auto& all = failures();
  std::lock_guard lock(all.mutex);
  start_ = all.count;
}

std::optional<FailedWrite> FailedWritesWatch::first() const {
  auto& all = failures();
  std::lock_guard lock(all.mutex);
  if (all.count == start_) return std::nullopt;
  // Failures beyond those kept: the oldest kept stands for them.
  std::uint64_t since = all.count - start_;
  // With start_ 3, a count of 5 and five kept, since is 2 and index 3 is the first new failure.
  std::size_t at = since >= all.last.size() ? 0 : all.last.size() - since;
  return all.last[at];
}

}  // namespace kg
