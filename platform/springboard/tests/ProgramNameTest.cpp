/*
 * Checks which name programName gives for a process that has exited but has not been reaped. Each
 * test puts installed bundles or a running-applications entry on the temporary device, then asks
 * about a real child process that ended under a chosen name. The expected answer is the listed
 * identifier, the identifier of the one bundle whose executable fits, or the kernel's own short
 * name when no bundle or more than one fits.
 */
#include <KGDevice/State.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProgramName.h"

namespace {

class ProgramName : public kg::testing::TemporaryDeviceTest {
 protected:
  void install(const std::string& folder, const std::string& identifier,
               const std::string& executable) {
    device_.writeFile("/Applications/" + folder + ".app/Info.plist",
                      "<plist><dict><key>CFBundleIdentifier</key><string>" + identifier +
                          "</string><key>CFBundleExecutable</key><string>" + executable +
                          "</string></dict></plist>");
  }

  // A process that has ended under the given name and is not yet reaped, as
  // launchd finds it.
  pid_t endedProcess(const char* name) {
    pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_NAME, name);
      // _exit leaves the child at once, without running the exit handlers or flushing the buffers
      // it inherited from the test process.
      _exit(0);
    }
    siginfo_t info{};
    // WNOWAIT blocks until the child has ended but leaves it a zombie, so its pid and kernel name
    // can still be looked up.
    waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    ended_.push_back(pid);
    return pid;
  }

  ~ProgramName() override {
    // Reaping waits until the test body is done, because a reaped pid has no name left and may be
    // reused.
    for (pid_t pid : ended_) waitpid(pid, nullptr, 0);
  }

 private:
  std::vector<pid_t> ended_;
};

TEST_F(ProgramName, EndedProgramIsNamedByItsBundleNotByItsCutName) {
  install("KestrelgatePrefs", "com.example.prefs", "KestrelgatePrefs");
  install("Short", "com.example.short", "Short");
  // The kernel cuts "KestrelgatePrefs" to 15 bytes.
  EXPECT_EQ(kg::launchd::programName(endedProcess("KestrelgatePrefs")), "com.example.prefs");
  EXPECT_EQ(kg::launchd::programName(endedProcess("Short")), "com.example.short");
  EXPECT_EQ(kg::launchd::programName(endedProcess("helper")), "helper") << "of no program";
}

TEST_F(ProgramName, TwoProgramsSharingTheCutNameAreNotGuessedBetween) {
  // Both executables are cut to the same 15 bytes, "KestrelgatePref", so that name comes back
  // instead of either identifier.
  install("A", "com.example.a", "KestrelgatePrefsA");
  install("B", "com.example.b", "KestrelgatePrefsB");
  EXPECT_EQ(kg::launchd::programName(endedProcess("KestrelgatePrefsA")), "KestrelgatePref");
}

TEST_F(ProgramName, ListedProgramIsNamedAsSpringBoardListsIt) {
  // No installed bundle has this name, so the identifier expected below can come only from the
  // state entry.
  pid_t pid = endedProcess("anything");
  kg::device::updateState([pid](kg::device::State& s) {
    s.runningApplications.push_back({"com.example.listed", pid, "active"});
  });
  EXPECT_EQ(kg::launchd::programName(pid), "com.example.listed");
}

}  // namespace
