// A SpringBoard that stops answering: kgsim gives up within its time-out and
// says so, and launchd's watchdog kills it and starts another.
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using kg::testing::TemporaryDevice;

// Freezes a running SpringBoard and checks both sides of it: the command gives up on its own
// time-out, and the log shows the process being killed and started again. The pid to freeze is
// taken from the JSON state by plain text search.
std::string jsonNumber(const std::string& json, const std::string& key) {
  auto at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return "";
  at += key.size() + 4;
  return json.substr(at, json.find_first_of(",}\n", at) - at);
}

TEST(StuckSpringBoard, KgsimTimesOutAndTheWatchdogRestartsIt) {
  // Set before boot, because processes started there inherit the environment.
  setenv("KG_WATCHDOG_SECONDS", "4", 1);
  auto device = TemporaryDevice::installed();
  ASSERT_EQ(device.boot({"--virtual-clock"}).status, 0);
  unsetenv("KG_WATCHDOG_SECONDS");
  std::string pid = jsonNumber(device.kgsim({"state", "--json"}).out, "springBoardPid");
  ASSERT_FALSE(pid.empty());
  // SIGSTOP cannot be caught: the process keeps existing but answers nothing.
  ASSERT_EQ(::kill(std::stoi(pid), SIGSTOP), 0);

  // One second is less than the watchdog's four, so the command should give up first.
  setenv("KG_SIM_TIMEOUT", "1", 1);
  auto start = std::chrono::steady_clock::now();
  auto dump = device.kgsim({"dump"});
  unsetenv("KG_SIM_TIMEOUT");
  EXPECT_NE(dump.status, 0);
  EXPECT_NE(dump.err.find("SpringBoard did not answer `dump` within 1 seconds"), std::string::npos)
      << dump.err;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

  EXPECT_TRUE(device.waitFor(kg::testing::logContaining(
      "SpringBoard did not answer the watchdog within 4 seconds; killing it")));
  EXPECT_TRUE(device.waitFor(
      kg::testing::logLine("SpringBoard started with 1 extension(s) and 1 widget(s)", 2)));
  EXPECT_EQ(device.kgsim({"nc", "open"}).status, 0);
}

}  // namespace
