// launchd killed outright: the programs, SpringBoard and radiod end with it,
// `shutdown` cleans up and says so, and the next boot starts clean.
#include <KGDevice/State.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using kg::testing::TemporaryDevice;

// Running, not a zombie that nobody has reaped yet.
bool alive(int pid) {
  // The stat line is read in one go; for a pid that no longer exists the open fails, getline fails
  // with it, and the process counts as gone.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (pid <= 0 || !std::getline(stat, line)) return false;
  // The program name stands in parentheses and may itself hold spaces or ')', so the search runs
  // from the end of the line. The state letter is two characters after the last ')': in "12 (a) b)
  // S 1" that gives S.
  auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Polls every 10 ms and returns as soon as the process is gone. The pid is looked at before the
// deadline, so a process already dead passes even with a bound of zero.
bool endsWithin(int pid, std::chrono::seconds bound) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  while (alive(pid)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(DeadLaunchd, LeavesNoProgramRunningAndTheNextBootStartsOneOfEach) {
  auto device = TemporaryDevice::installed();
  ASSERT_EQ(device.boot().status, 0);
  for (const char* program : {"com.apple.camera", "com.apple.mobilesafari"}) {
    auto launch = device.kgsim({"launch", program});
    ASSERT_EQ(launch.status, 0) << launch.err;
  }
  device.makeCurrent();
  auto state = kg::device::currentState();
  ASSERT_EQ(state.runningApplications.size(), 2u);
  // These pids have to be noted while launchd still runs, since they are needed after the kill and
  // again after the next boot. launchd itself is left out because the test kills it directly.
  std::vector<int> before{state.springBoardPid, state.radioOwnerPid};
  for (const auto& app : state.runningApplications) before.push_back(app.pid);

  // SIGKILL cannot be caught, so launchd gets no chance to stop its programs on the way out.
  ASSERT_EQ(::kill(state.launchdPid, SIGKILL), 0);
  for (int pid : before) EXPECT_TRUE(endsWithin(pid, std::chrono::seconds(5))) << pid;
  auto shutdown = device.kgsim({"shutdown"});
  EXPECT_EQ(shutdown.status, 0) << shutdown.err;
  EXPECT_NE(shutdown.out.find("had lost its launchd"), std::string::npos) << shutdown.out;

  ASSERT_EQ(device.boot().status, 0);
  for (const char* program : {"com.apple.camera", "com.apple.mobilesafari"}) {
    ASSERT_EQ(device.kgsim({"launch", program}).status, 0);
  }
  device.makeCurrent();
  EXPECT_EQ(kg::device::currentState().runningApplications.size(), 2u);
  for (int pid : before) EXPECT_FALSE(alive(pid)) << pid;
}

}  // namespace
