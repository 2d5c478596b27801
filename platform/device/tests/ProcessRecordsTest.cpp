#include <KGDevice/ProcessRecords.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ProcessRecords = kg::testing::TemporaryDeviceTest;

pid_t sleeper() {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::pause();
    ::_exit(0);
  }
  return pid;
}

// The kill is sent, not waited for: the child may take a moment to die.
bool ended(pid_t pid) {
  for (int i = 0; i < 5000; ++i) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFSIGNALED(status);
    ::usleep(1000);
  }
  return false;
}

// A recorded process still running is ended; a pid that was given to another
// process since (its start time differs) is left alone; every record goes.
TEST_F(ProcessRecords, EndsWhatIsRecordedAndNeverARecycledPid) {
  pid_t left = sleeper();
  pid_t recycled = sleeper();
  kg::device::recordProcess(left);
  const std::string other = "1";
  ASSERT_TRUE(kg::writeFileAtomically("/private/var/run/kgprocesses/" + std::to_string(recycled),
                                      std::vector<std::uint8_t>(other.begin(), other.end())));
  EXPECT_EQ(kg::device::endRecordedProcesses(), 1);
  EXPECT_TRUE(ended(left));
  EXPECT_EQ(::kill(recycled, 0), 0) << "a pid recorded with another start time is not hit";
  ::kill(recycled, SIGKILL);
  ::waitpid(recycled, nullptr, 0);
  EXPECT_EQ(kg::device::endRecordedProcesses(), 0) << "no record is left";
}

}  // namespace
