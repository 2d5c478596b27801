/*
 * Polls a list of host files every 5 ms until all of them count as settled by kg::isSettled, or
 * returns a failed assertion once 10 seconds have passed.
 */
#include <KGDeviceFiles/FileIdentity.h>
#include <KGTesting/SettledFiles.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace kg::testing {

namespace {

bool settled(const std::vector<std::filesystem::path>& hostPaths) {
  for (const auto& path : hostPaths) {
    // A path that stat cannot reach counts as unsettled, so a missing file is waited for; an empty
    // list is settled at once.
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 ||
        !kg::isSettled(kg::FileIdentity::of(info), kg::readStartTime())) {
      return false;
    }
  }
  return true;
}

}  // namespace

::testing::AssertionResult waitUntilSettled(const std::vector<std::filesystem::path>& hostPaths) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!settled(hostPaths)) {
    if (std::chrono::steady_clock::now() > deadline) {
      return ::testing::AssertionFailure() << "files still changing after 10 s";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kg::testing
