#include <KGDeviceFiles/BundleQuarantine.h>
#include <KGTesting/TemporaryDevice.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using LoadingRecords = kg::testing::TemporaryDeviceTest;

// A process killed while it loaded nothing leaves its record behind; the
// supervisor's sweep removes that one and keeps the records of the living.
TEST_F(LoadingRecords, RecordsOfEndedProcessesAreRemoved) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string folder = "/private/var/run/kgloading/";
  device_.writeFile(folder + std::to_string(child), "");
  device_.writeFile(folder + std::to_string(::getpid()), "");
  device_.writeFile(folder + "not-a-pid", "");
  kg::forgetRecordsOfEndedProcesses();
  EXPECT_FALSE(fs::exists(host(folder + std::to_string(child))));
  EXPECT_TRUE(fs::exists(host(folder + std::to_string(::getpid()))));
  EXPECT_TRUE(fs::exists(host(folder + "not-a-pid")));

  kg::forgetLoadingRecord(::getpid());
  EXPECT_FALSE(fs::exists(host(folder + std::to_string(::getpid()))));
}

}  // namespace
