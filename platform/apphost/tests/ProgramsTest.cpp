// Programs on a running device: launched by SpringBoard under launchd, moved
// through their life cycle, driven by kgsim, on the device's one clock.
#include <KGCore/JSON.h>
#include <KGTesting/KeptSnapshot.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kg::testing::CommandResult;
using kg::testing::TemporaryDevice;

constexpr const char* kTestApp = "com.kestrelgate.kgsim.testapp";
constexpr const char* kAbortApp = "com.kestrelgate.kgsim.abortapp";

fs::path testPayload() {
  return std::getenv("KG_TEST_PAYLOAD_DIR");
}

class ProgramsTest : public ::testing::Test {
 protected:
  ProgramsTest() : device_(TemporaryDevice::installed()) {
    for (const char* app : {"KGSimTestApp", "KGSimAbortApp"}) {
      std::string path = std::string("/Applications/") + app + ".app";
      device_.copyIntoDevice(testPayload() / path.substr(1), path);
    }
  }

  CommandResult ok(const std::vector<std::string>& args) {
    auto r = device_.kgsim(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err << "the log ends with:\n" << logTail();
    return r;
  }
  // The "state" object of `kgsim state --json`.
  kg::json::Value state() {
    auto all = kg::json::parse(device_.kgsim({"state", "--json"}).out);
    const kg::json::Value* fields = all ? all->get("state") : nullptr;
    return fields ? *fields : kg::json::Value();
  }
  std::string frontmost() { return state().text("frontmostApplication"); }
  int springBoardPid() { return static_cast<int>(state().number("springBoardPid")); }
  std::string logTail() {
    std::string log = device_.log();
    size_t at = log.size();
    for (int lines = 0; lines < 15 && at != std::string::npos && at > 0; ++lines) {
      at = log.rfind('\n', at - 1);
    }
    return at == std::string::npos ? log : log.substr(at);
  }
  // The first running program's pid and life-cycle state; 0 and "" when
  // none runs.
  int runningPid() {
    auto fields = state();
    const auto& list = fields.array("runningApplications");
    return list.empty() ? 0 : static_cast<int>(list[0].number("pid"));
  }
  std::string runningState() {
    auto fields = state();
    const auto& list = fields.array("runningApplications");
    return list.empty() ? "" : list[0].text("state");
  }
  // What the test program logged since the log was last cleared.
  std::vector<std::string> appEvents() {
    std::vector<std::string> events;
    const std::string prefix = "KGSimTestApp: ";
    for (const auto& text : device_.logTexts()) {
      if (text.rfind(prefix, 0) == 0) events.push_back(text.substr(prefix.size()));
    }
    return events;
  }
  size_t logCount(const std::string& text) {
    auto texts = device_.logTexts();
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
  }

  TemporaryDevice device_;
};

TEST_F(ProgramsTest, LifeCycleFollowsThePhonesOrder) {
  ASSERT_EQ(device_.boot({"--virtual-clock"}).status, 0);
  struct Step {
    std::vector<std::string> kgsim;
    std::vector<std::string> events;
    std::string frontmost;
    std::string appState;  // in the state's running list; empty: not running
  };
  for (const Step& step : std::vector<Step>{
           {{"launch", kTestApp},
            {"didFinishLaunching (inactive)", "didBecomeActive (active)"},
            kTestApp,
            "active"},
           {{"home"},
            {"willResignActive (inactive)", "didEnterBackground (background)"},
            "",
            "background"},
           {{"launch", kTestApp},
            {"willEnterForeground (inactive)", "didBecomeActive (active)"},
            kTestApp,
            "active"},
           {{"quit", kTestApp},
            {"willResignActive (inactive)", "willTerminate (inactive)"},
            "",
            ""},
       }) {
    device_.clearLog();
    ok(step.kgsim);
    EXPECT_EQ(appEvents(), step.events) << step.kgsim[0];
    EXPECT_EQ(frontmost(), step.frontmost) << step.kgsim[0];
    EXPECT_EQ(runningState(), step.appState) << step.kgsim[0];
  }

  // A crash: logged by launchd, no frontmost program; the next launch is a
  // fresh one.
  ok({"launch", kTestApp});
  int pid = runningPid();
  ASSERT_GT(pid, 0);
  int springBoard = springBoardPid();
  device_.clearLog();
  ::kill(pid, SIGKILL);
  // launchd names it by its identifier, or by its executable once SpringBoard
  // has already taken it off the state's list.
  EXPECT_TRUE(device_.waitFor(kg::testing::logContaining(" (pid " + std::to_string(pid) +
                                                         ") ended (killed by signal Killed)")));
  EXPECT_TRUE(
      device_.waitFor(kg::testing::logLine(std::string("SpringBoard: ") + kTestApp + " (pid " +
                                           std::to_string(pid) + ") ended unexpectedly")));
  EXPECT_TRUE(device_.waitFor(kg::testing::stateField("FrontmostApplication", plist::Value(""))));
  EXPECT_EQ(springBoardPid(), springBoard);
  device_.clearLog();
  ok({"launch", kTestApp});
  EXPECT_EQ(appEvents(), (std::vector<std::string>{"didFinishLaunching (inactive)",
                                                   "didBecomeActive (active)"}));
  EXPECT_NE(runningPid(), pid);
}

TEST_F(ProgramsTest, AProgramThatAbortsAtLaunchLeavesSpringBoardStanding) {
  ASSERT_EQ(device_.boot().status, 0);
  ok({"launch", kTestApp});
  int springBoard = springBoardPid();
  CommandResult r = device_.kgsim({"launch", kAbortApp});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("failed to launch"), std::string::npos) << r.err;
  EXPECT_TRUE(device_.waitFor(kg::testing::logContaining(std::string(kAbortApp) + " (pid")));
  EXPECT_TRUE(device_.waitFor(kg::testing::logContaining("ended (killed by signal Aborted)")));
  EXPECT_EQ(springBoardPid(), springBoard);
  EXPECT_EQ(frontmost(), "");
  // The program that was in front went to the background and still runs.
  EXPECT_EQ(runningState(), "background");
  // A refused launch leaves Notification Center where it was.
  ok({"nc", "open"});
  EXPECT_NE(device_.kgsim({"launch", "com.example.none"}).err.find("no program"),
            std::string::npos);
  EXPECT_TRUE(state().flag("notificationCenterOpen"));
}

// A 1 s timer in SpringBoard and a 1.5 s timer in a program fire once each,
// in that order, on the one clock of the device.
TEST_F(ProgramsTest, OneClockRunsEveryProcesssTimersInDueOrder) {
  for (const char* ext : {".dylib", ".plist"}) {
    std::string path =
        std::string("/Library/MobileSubstrate/DynamicLibraries/KGSimSpringBoardProbe") + ext;
    device_.copyIntoDevice(testPayload() / path.substr(1), path);
  }
  ASSERT_EQ(device_.boot({"--virtual-clock"}).status, 0);
  ok({"post", "com.kestrelgate.kgsim.test.timer"});
  ok({"launch", kTestApp});
  ok({"advance", "0.4"});
  EXPECT_EQ(logCount("Probe: 1 s timer fired"), 0u);
  EXPECT_EQ(logCount("KGSimTestApp: 1.5 s timer fired"), 0u);
  ok({"advance", "2"});
  EXPECT_EQ(logCount("Probe: 1 s timer fired"), 1u);
  EXPECT_EQ(logCount("KGSimTestApp: 1.5 s timer fired"), 1u);
  auto texts = device_.logTexts();
  auto first = std::find(texts.begin(), texts.end(), "Probe: 1 s timer fired");
  auto second = std::find(texts.begin(), texts.end(), "KGSimTestApp: 1.5 s timer fired");
  EXPECT_LT(first, second);

  // The switcher's activation (as the widget's camera button calls it)
  // closes Notification Center and brings the Camera to the front.
  ok({"nc", "open"});
  device_.clearLog();
  ok({"post", "com.kestrelgate.kgsim.test.camera"});
  EXPECT_EQ(frontmost(), "com.apple.camera");
  EXPECT_FALSE(state().flag("notificationCenterOpen"));
  EXPECT_EQ(logCount("Camera: opened in photo mode"), 1u);
  EXPECT_EQ(appEvents(), (std::vector<std::string>{"willResignActive (inactive)",
                                                   "didEnterBackground (background)"}));
}

TEST_F(ProgramsTest, OnScreenVerbsGoToWhatIsOnScreen) {
  ASSERT_EQ(device_.boot({"--virtual-clock"}).status, 0);
  // The home screen: the installed programs' icons and names.
  std::string home = ok({"dump", "--text"}).out;
  for (const char* name : {"\"Camera\"", "\"Test App\"", "\"Kestrelgate\""}) {
    EXPECT_NE(home.find(name), std::string::npos) << name << " in\n" << home;
  }
  EXPECT_NE(device_.kgsim({"type", "x"}).err.find("no text input"), std::string::npos);

  // A tap on an icon launches its program: the third icon of the first row,
  // by folder name Camera, KGSimAbortApp, KGSimTestApp, KestrelgatePrefs.
  ok({"tap", "190", "62"});
  EXPECT_EQ(frontmost(), kTestApp);
  device_.clearLog();
  ok({"type", "hi!"});
  ok({"key", "backspace"});
  ok({"key", "tab"});
  ok({"shake"});
  EXPECT_EQ(appEvents(),
            (std::vector<std::string>{"text is now \"hi!\"", "text is now \"hi\"",
                                      "text is now \"hi\t\"", "the field felt a shake"}));
  EXPECT_NE(ok({"dump", "--text"}).out.find("hi"), std::string::npos);
  EXPECT_NE(ok({"dump", "--text", "--target", "springboard"}).out.find("\"Test App\""),
            std::string::npos);
  EXPECT_NE(ok({"dump", "--text", "--target", kTestApp}).out.find("hi"), std::string::npos);
  EXPECT_NE(device_.kgsim({"dump", "--target", "com.example.none"})
                .err.find("No program com.example.none is installed."),
            std::string::npos);

  EXPECT_EQ(device_.kgsim({"quit", "com.example.none"}).err,
            "kgsim: No program com.example.none is installed.\n");
  ok({"pasteboard", "set", "copied by kgsim"});
  EXPECT_EQ(ok({"pasteboard", "--target", kTestApp}).out, "copied by kgsim\n");

  // Notification Center opens over the program and takes the verbs.
  ok({"nc", "open"});
  EXPECT_EQ(ok({"dump", "--text"}).out.find("hi"), std::string::npos);
  ok({"nc", "close"});

  // The device turns: its state, and the program's window with it.
  ok({"rotate", "3"});
  EXPECT_EQ(state().number("orientation"), 3);
  EXPECT_NE(ok({"dump"}).out.find("[0, 0, 480, 320]"), std::string::npos);
  // Started again on the turned device, it opens turned.
  ok({"quit", kTestApp});
  ok({"launch", kTestApp});
  EXPECT_NE(ok({"dump"}).out.find("[0, 0, 480, 320]"), std::string::npos);
}

TEST_F(ProgramsTest, SnapshotsOfTheHomeScreenAndTheCamera) {
  ASSERT_EQ(device_.boot({"--virtual-clock"}).status, 0);
  fs::path out = device_.outside();
  ok({"snapshot", (out / "home.png").string()});
  EXPECT_GT(fs::file_size(out / "home.png"), 1000u);
  ok({"plist", "set", "/var/mobile/Library/Preferences/com.thornbeck.kestrelgate.plist",
      "kKestrelgateCameraMode", "integer", "1"});
  device_.clearLog();
  ok({"launch", "com.apple.camera"});
  EXPECT_EQ(logCount("Camera: opened in video mode"), 1u);
  ok({"snapshot", (out / "camera.png").string()});
  EXPECT_GT(fs::file_size(out / "camera.png"), 1000u);
  kg::testing::keepSnapshot(out / "home.png");
  kg::testing::keepSnapshot(out / "camera.png");
}

}  // namespace
