// kgsim, launchd and SpringBoard in real processes on temporary devices.
#include <KGControl/Arguments.h>
#include <KGControl/Verbs.h>
#include <KGTesting/ChildProcess.h>
#include <KGTesting/DumpedView.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kg::testing::CommandResult;
using kg::testing::TemporaryDevice;

// The variable must be set, since a path cannot be made from a null pointer.
fs::path testPayload() {
  return std::getenv("KG_TEST_PAYLOAD_DIR");
}

const char* kProbeFolder = "/Library/MobileSubstrate/DynamicLibraries/";

// Copies the library together with its property list of the same name. The device path doubles as
// the path inside the test payload once its leading slash is dropped.
void installProbe(TemporaryDevice& device, const std::string& name) {
  for (const char* ext : {".dylib", ".plist"}) {
    std::string devicePath = kProbeFolder + name + ext;
    device.copyIntoDevice(testPayload() / devicePath.substr(1), devicePath);
  }
}

void installTestWidget(TemporaryDevice& device) {
  std::string path = "/System/Library/WeeAppPlugins/KGSimTestWidget.bundle";
  device.copyIntoDevice(testPayload() / path.substr(1), path);
}

// The value of a "key": value pair in kgsim's JSON state.
std::string jsonField(const std::string& json, const std::string& key) {
  // A plain text search, not a parse: it takes the first match at any depth and gives "" for a
  // missing key. The 4 covers two quotes, the colon and the space, so for "poweredOn" the value
  // starts 9 + 4 = 13 characters on. A string value keeps its quotes, so callers compare with
  // "\"iPod4,1\""; any other value ends at the next comma or brace.
  auto at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return "";
  at += key.size() + 4;
  auto end = json[at] == '"' ? json.find('"', at + 1) + 1 : json.find_first_of(",}", at);
  return json.substr(at, end - at);
}

// Runs kgsim anew on each call, so two calls can give different answers when the device changes
// between them.
std::string stateField(TemporaryDevice& device, const std::string& key) {
  return jsonField(device.kgsim({"state", "--json"}).out, key);
}

void expectOk(const CommandResult& r) {
  EXPECT_EQ(r.status, 0) << r.err << r.out;
}

// Running, not merely waiting to be reaped.
bool alive(const std::string& pid) {
  // An empty field or 0 names no process, and there is no point in looking it up.
  if (pid.empty() || pid == "0") return false;
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The program name may contain ')', so the last one is taken; the state letter follows it after
  // a space.
  auto close = line.rfind(')');
  return close != std::string::npos && line.substr(close + 2, 1) != "Z";
}

bool exists(TemporaryDevice& device, const std::string& devicePath) {
  return fs::exists(device.root() / devicePath.substr(1));
}

// Position of `text` in the log, or npos.
size_t logPosition(TemporaryDevice& device, const std::string& text) {
  // Finds the first occurrence in the whole log, so a message repeated by a later step still gives
  // its earliest position.
  return device.log().find(text);
}

// Tests of one process at a time that should not depend on the deliverables
// use a device with nothing installed.
class BareDevice : public ::testing::Test {
 protected:
  // The payload folder is swapped once for the whole suite, before any of its tests creates a
  // device. The process id in the folder's name keeps test programs that run at the same time
  // apart. Probes come from KG_TEST_PAYLOAD_DIR, a different variable, so they can still be
  // installed.
  static void SetUpTestSuite() {
    emptyPayload_ =
        fs::temp_directory_path() / ("kgsim-empty-payload-" + std::to_string(::getpid()));
    fs::create_directories(emptyPayload_);
    // Copied into a string before setenv, because the pointer may not survive the change.
    const char* full = std::getenv("KG_PAYLOAD_DIR");
    fullPayload_ = full ? full : "";
    setenv("KG_PAYLOAD_DIR", emptyPayload_.c_str(), 1);
  }
  static void TearDownTestSuite() {
    setenv("KG_PAYLOAD_DIR", fullPayload_.c_str(), 1);
    fs::remove_all(emptyPayload_);
  }
  static inline fs::path emptyPayload_;
  static inline std::string fullPayload_;
};

// Takes one device through a whole session. The steps build on each other: the widget must be on
// screen for the dump, the tap and the rotation, and the pid noted at the start is checked again
// after shutdown.
TEST(KgsimEndToEnd, BootOpenDumpCloseShutdown) {
  auto device = TemporaryDevice::installed();
  installTestWidget(device);
  expectOk(device.kgsim({"boot", "--virtual-clock"}));
  std::string launchd = stateField(device, "launchdPid");
  EXPECT_TRUE(alive(launchd));
  EXPECT_EQ(stateField(device, "poweredOn"), "true");

  // What scripts read: the programs and the log, one object a line.
  auto apps = kg::testing::parseJson(device.kgsim({"apps", "--json"}).out);
  ASSERT_TRUE(apps.asArray() && !apps.asArray()->empty());
  EXPECT_FALSE(apps.asArray()->front().text("identifier").empty());
  std::istringstream log(device.kgsim({"log", "--json"}).out);
  bool springBoardSpoke = false;
  for (std::string line; std::getline(log, line);) {
    auto entry = kg::testing::parseJson(line);
    EXPECT_FALSE(entry.text("message").empty()) << line;
    // One matching line is enough; the flag stays set while the remaining lines are still checked
    // for a message.
    if (entry.text("process") == "SpringBoard" && entry.number("pid") > 0) springBoardSpoke = true;
  }
  EXPECT_TRUE(springBoardSpoke);

  expectOk(device.kgsim({"nc", "open"}));
  EXPECT_EQ(stateField(device, "notificationCenterOpen"), "true");
  CommandResult dump = device.kgsim({"dump"});
  expectOk(dump);
  EXPECT_NE(dump.out.find("\"class\": \"UIWindow\""), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("Test widget"), std::string::npos) << dump.out;

  size_t willAppear = logPosition(device, "KGSimTestWidget viewWillAppear");
  // The newline ends the match right after "view"; without it the search would stop at
  // viewWillAppear, which starts the same way.
  size_t view = logPosition(device, "KGSimTestWidget view\n");
  size_t height = logPosition(device, "KGSimTestWidget viewHeight");
  size_t didAppear = logPosition(device, "KGSimTestWidget viewDidAppear");
  // Checking the last position is enough. npos is the largest size_t, so if an earlier message
  // were missing, one of the comparisons below would fail.
  ASSERT_NE(didAppear, std::string::npos) << device.log();
  EXPECT_LT(willAppear, view);
  EXPECT_LT(view, height);
  EXPECT_LT(height, didAppear);

  EXPECT_NE(device.kgsim({"dump", "--text"}).out.find("label \"Test widget\" at (1, 60, 318, 20)"),
            std::string::npos);
#if KG_HAVE_RENDER
  fs::path png = device.root() / "snapshot.png";
  CommandResult snapshot = device.kgsim({"snapshot", png.string(), "--scale", "1"});
  expectOk(snapshot);
  EXPECT_EQ(snapshot.out, png.string() + "\n");
  std::ifstream file(png, std::ios::binary);
  std::string magic(8, '\0');
  file.read(magic.data(), 8);
  // The fixed eight-byte signature that opens every PNG file.
  EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n");
  // The same verb given a .jpg name must write JPEG, recognised by its first three bytes.
  fs::path jpeg = device.root() / "snapshot.jpg";
  expectOk(device.kgsim({"snapshot", jpeg.string()}));
  std::ifstream jpegFile(jpeg, std::ios::binary);
  std::string jpegMagic(3, '\0');
  jpegFile.read(jpegMagic.data(), 3);
  EXPECT_EQ(jpegMagic, "\xFF\xD8\xFF");
#endif

  // The row starts below the status bar; the widget view sits at x = 1 in it.
  expectOk(device.kgsim({"tap", "101", "70"}));
  // The widget reports the tap in its own coordinates: its view starts at (1, 20), so (101, 70)
  // arrives as 101 - 1 = 100 and 70 - 20 = 50.
  EXPECT_NE(logPosition(device, "KGSimTestWidget tapped at 100,50"), std::string::npos)
      << device.log();

  expectOk(device.kgsim({"rotate", "3"}));
  EXPECT_NE(logPosition(device, "KGSimTestWidget willAnimateRotation 3"), std::string::npos);
  // Width and height change places once the device lies on its side. The next line turns it back,
  // so the closing steps run upright.
  EXPECT_NE(device.kgsim({"dump"}).out.find("[0, 0, 480, 320]"), std::string::npos);
  expectOk(device.kgsim({"rotate", "1"}));

  expectOk(device.kgsim({"nc", "close"}));
  EXPECT_NE(logPosition(device, "KGSimTestWidget viewWillDisappear"), std::string::npos);
  // Closing has to take the widget out of the view tree, beyond telling it that it will disappear.
  EXPECT_EQ(device.kgsim({"dump"}).out.find("Test widget"), std::string::npos);
  EXPECT_EQ(stateField(device, "notificationCenterOpen"), "false");

  expectOk(device.kgsim({"shutdown"}));
  EXPECT_EQ(stateField(device, "poweredOn"), "false");
  // launchd must be gone as a process, not merely recorded as off; its pid was saved because the
  // state no longer has to give it.
  EXPECT_FALSE(alive(launchd));
  CommandResult again = device.kgsim({"nc", "open"});
  EXPECT_NE(again.status, 0);
  EXPECT_NE(again.err.find("not booted"), std::string::npos) << again.err;
}

// `log --follow` goes on with what is written later, also when the log and
// its folder appear only after it started, and shapes those lines for --json.
TEST(KgsimEndToEnd, LogFollowShowsWhatIsWrittenLater) {
  auto device = TemporaryDevice::installed();
  const std::string kgsim = std::string(std::getenv("KG_BIN_DIR")) + "/kgsim";
  const std::string log = "/private/var/log/syslog";
  for (bool json : {false, true}) {
    SCOPED_TRACE(json ? "--json" : "text");
    // Each pass begins without the log folder, so the follower starts before there is anything to
    // open.
    fs::remove_all(device.host("/private/var/log"));
    std::vector<std::string> words{kgsim, "--root", device.root().string(), "log", "--follow"};
    if (json) words.push_back("--json");
    kg::testing::ChildProcess follow(words);
    device.writeFile(log, "Jan 04 01:43:35 SpringBoard[12]: first\n");
    EXPECT_TRUE(follow.wrote(json ? R"("message": "first")" : "first\n", kg::testing::kWaitBound))
        << follow.output();
    // Appended to the same file rather than written anew, so the follower has to carry on from
    // where it had read to.
    std::ofstream(device.host(log), std::ios::app) << "Jan 04 01:43:36 Preferences[13]: later\n";
    // With --json the line "Preferences[13]: later" must be split into its process, pid and
    // message.
    EXPECT_TRUE(follow.wrote(json ? R"("process": "Preferences", "pid": 13, "message": "later")"
                                  : "Preferences[13]: later\n",
                             kg::testing::kWaitBound))
        << follow.output();
    // Following does not end at the end of the file: after both lines the command must still be
    // running.
    EXPECT_TRUE(follow.running());
  }
}

// What ffprobe reads of a video: "codec frames", or nothing without ffprobe.
std::string probe(const fs::path& video) {
  // -count_frames makes ffprobe decode the stream and count what it reads, so the number does not
  // rest on what the container claims. Error output is merged in, so a mismatch shows the reason.
  // The path stands in single quotes and must not contain one.
  std::string command =
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
      "stream=codec_name,nb_read_frames -of csv=p=0 '" +
      video.string() + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  // The exit status is known only after pclose; a failure gets a prefix, so it cannot be taken for
  // a result.
  return ::pclose(pipe) == 0 ? out : "ffprobe failed: " + out;
}

TEST(KgsimEndToEnd, RecordMakesAVideoOfTheScreen) {
  if (std::system("command -v ffprobe >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffprobe";
  auto device = TemporaryDevice::installed();
  fs::path video = device.outside() / "screen.mp4";
  EXPECT_EQ(device.kgsim({"record", video.string(), "--seconds", "1"}).status, 1)
      << "the device is off";
  // A file type that `record` does not write counts as wrong words and gives 2, even though the
  // device is also off, which alone would give 1.
  EXPECT_EQ(device.kgsim({"record", (device.outside() / "screen.avi").string()}).status, 2);
  expectOk(device.boot());
  CommandResult recorded = device.kgsim({"record", video.string(), "--seconds", "2"});
  expectOk(recorded);
  // Ten frames are taken per second, so 2 s make 20. ffprobe must then count the same number in
  // the file.
  EXPECT_EQ(recorded.out, "Recorded 20 frames (2 s) to " + video.string() + "\n");
  EXPECT_EQ(probe(video), "h264,20\n");
  // Zero seconds still records a single frame, which lasts 0.1 s, and the existing file is
  // replaced.
  EXPECT_EQ(device.kgsim({"record", video.string(), "--seconds", "0"}).out,
            "Recorded 1 frame (0.1 s) to " + video.string() + "\n");
}

TEST_F(BareDevice, SubstrateLoadsOnlyExtensionsFilteredForSpringBoard) {
  auto device = TemporaryDevice::installed();
  installProbe(device, "KGSimSpringBoardProbe");
  installProbe(device, "KGSimOtherProbe");
  expectOk(device.kgsim({"boot"}));
  // A probe leaves a file on the device when it is loaded, so the presence of that file stands for
  // loading.
  EXPECT_TRUE(exists(device, "/private/var/mobile/kgsim-probe-springboard")) << device.log();
  EXPECT_FALSE(exists(device, "/private/var/mobile/kgsim-probe-other"));
  EXPECT_EQ(stateField(device, "safeMode"), "false");
  expectOk(device.kgsim({"shutdown"}));

  // The safe-mode marker: nothing loads, the marker goes, the state says so.
  fs::remove(device.root() / "private/var/mobile/kgsim-probe-springboard");
  // Opening the stream is enough: the marker is an empty file, and its presence alone asks for
  // safe mode.
  std::ofstream(device.root() /
                "private/var/mobile/Library/Preferences/com.saurik.mobilesubstrate.dat");
  expectOk(device.kgsim({"boot"}));
  EXPECT_FALSE(exists(device, "/private/var/mobile/kgsim-probe-springboard"));
  // The marker works for one start; if it stayed, the boot at the end of this test would come up
  // in safe mode again.
  EXPECT_FALSE(exists(device, "/var/mobile/Library/Preferences/com.saurik.mobilesubstrate.dat"));
  EXPECT_EQ(stateField(device, "safeMode"), "true");
  EXPECT_NE(device.kgsim({"state"}).out.find("Safe mode: yes"), std::string::npos);
  expectOk(device.kgsim({"shutdown"}));

  // Without the marker the next start loads the extension again.
  expectOk(device.kgsim({"boot"}));
  EXPECT_TRUE(exists(device, "/private/var/mobile/kgsim-probe-springboard"));
  EXPECT_EQ(stateField(device, "safeMode"), "false");
}

// A device on the virtual clock starts its day at 9:41 AM, and its status bar
// moves only as `advance` moves the clock.
TEST_F(BareDevice, TheStatusBarShowsTheVirtualDeviceClock) {
  auto device = TemporaryDevice::installed();
  expectOk(device.kgsim({"boot", "--virtual-clock"}));
  EXPECT_NE(device.kgsim({"dump", "--text"}).out.find("label \"9:41 AM\""), std::string::npos);
  // 3660 seconds are 61 minutes, which takes 9:41 to 10:42 and so moves both the hour and the
  // minute.
  expectOk(device.kgsim({"advance", "3660"}));
  auto shown = device.kgsim({"dump", "--text"}).out;
  EXPECT_NE(shown.find("label \"10:42 AM\""), std::string::npos) << shown;
}

TEST_F(BareDevice, RelaunchThroughTheApplicationObjectStartsANewSpringBoard) {
  auto device = TemporaryDevice::installed();
  installProbe(device, "KGSimSpringBoardProbe");
  installTestWidget(device);
  expectOk(device.kgsim({"boot"}));
  // Pid and start count are noted before the relaunch, since both are compared afterwards. The
  // open notification center gives the old process something to lose.
  std::string firstPid = stateField(device, "springBoardPid");
  std::string starts = stateField(device, "springBoardStartCount");
  expectOk(device.kgsim({"nc", "open"}));

  // The probe answers this notification by relaunching. The state is read straight afterwards
  // without waiting, so the test relies on `post` returning once the new SpringBoard is recorded.
  expectOk(device.kgsim({"post", "com.kestrelgate.kgsim.test.relaunch"}));
  std::string secondPid = stateField(device, "springBoardPid");
  EXPECT_NE(secondPid, firstPid);
  EXPECT_TRUE(alive(secondPid));
  EXPECT_FALSE(alive(firstPid));
  // Exactly one more start: a second restart on the way would also give a new pid and pass the
  // checks above.
  EXPECT_EQ(std::stoi(stateField(device, "springBoardStartCount")), std::stoi(starts) + 1);
  // The widget went away with the old process; the new one starts closed.
  EXPECT_EQ(stateField(device, "notificationCenterOpen"), "false");
  EXPECT_EQ(device.kgsim({"dump"}).out.find("Test widget"), std::string::npos);

  expectOk(device.kgsim({"nc", "open"}));
  EXPECT_NE(device.kgsim({"dump"}).out.find("Test widget"), std::string::npos);
}

TEST_F(BareDevice, RebootCrashAndPowerDownAreSupervisedByLaunchd) {
  auto device = TemporaryDevice::installed();
  installProbe(device, "KGSimSpringBoardProbe");
  expectOk(device.kgsim({"boot"}));
  std::string launchd = stateField(device, "launchdPid");
  int starts = std::stoi(stateField(device, "springBoardStartCount"));

  expectOk(device.kgsim({"post", "com.kestrelgate.kgsim.test.reboot"}));
  // A reboot keeps the same launchd process and starts just SpringBoard again, so the count goes
  // up by one.
  EXPECT_EQ(stateField(device, "launchdPid"), launchd);
  EXPECT_EQ(std::stoi(stateField(device, "springBoardStartCount")), starts + 1);
  EXPECT_NE(device.log().find("Rebooting"), std::string::npos);

  // A SpringBoard that dies is started again; kgsim says what happened.
  CommandResult crash = device.kgsim({"post", "com.kestrelgate.kgsim.test.crash"});
  EXPECT_NE(crash.status, 0);
  EXPECT_NE(crash.err.find("SpringBoard ended"), std::string::npos) << crash.err;
  // The device answers without another boot, because launchd has already replaced the process that
  // died.
  expectOk(device.kgsim({"nc", "open"}));
  // Two more than at first: one start for the reboot and one after the crash.
  EXPECT_EQ(std::stoi(stateField(device, "springBoardStartCount")), starts + 2);

  expectOk(device.kgsim({"post", "com.kestrelgate.kgsim.test.powerdown"}));
  EXPECT_EQ(stateField(device, "poweredOn"), "false");
  // Powering down ends launchd as well, where the reboot and the crash left it running.
  EXPECT_FALSE(alive(launchd));
  EXPECT_NE(device.kgsim({"dump"}).err.find("not booted"), std::string::npos);
}

TEST_F(BareDevice, SpringBoardClassesAnswerFromTheDevice) {
  auto device = TemporaryDevice::installed("iPhone4,1");
  installProbe(device, "KGSimSpringBoardProbe");
  expectOk(device.kgsim({"boot", "--virtual-clock"}));
  // The probe writes its answers to a property list when this is posted, so it has to come before
  // the first `get`.
  expectOk(device.kgsim({"post", "com.kestrelgate.kgsim.test.classes"}));
  // Reads one answer from the probe's file; kgsim prints the value with a newline, which the
  // expected strings therefore include.
  auto get = [&](const char* key) {
    return device.kgsim({"plist", "get", "/private/var/mobile/kgsim-probe-classes.plist", key}).out;
  };
  EXPECT_EQ(get("applicationIsSpringBoard"), "true\n");
  EXPECT_EQ(get("systemBuildVersion"), "9A405\n");
  EXPECT_EQ(get("wiFiEnabled"), "true\n");
  EXPECT_EQ(get("currentNetworkName"), "Kestrel Home\n");
  EXPECT_EQ(get("telephonyBeforeCreation"), "false\n");
  EXPECT_EQ(get("isInAirplaneMode"), "false\n");
  EXPECT_EQ(get("camera"), "com.apple.camera\n");
  EXPECT_EQ(get("unknownApplication"), "false\n");
  EXPECT_EQ(get("uiController"), "true\n");

  // WiFi takes its second to go off, on the device's virtual clock.
  expectOk(device.kgsim({"post", "com.kestrelgate.kgsim.test.wifi-off"}));
  EXPECT_EQ(stateField(device, "wifiEnabled"), "true");
  // At 0.9 s the change is still pending; the next 0.2 s bring the clock to 1.1 s, past the one
  // second it takes.
  expectOk(device.kgsim({"advance", "0.9"}));
  EXPECT_EQ(stateField(device, "wifiEnabled"), "true");
  expectOk(device.kgsim({"advance", "0.2"}));
  EXPECT_EQ(stateField(device, "wifiEnabled"), "false");

  expectOk(device.kgsim({"post", "com.kestrelgate.kgsim.test.airplane-on"}));
  expectOk(device.kgsim({"advance", "1"}));
  // The request named airplane mode alone, yet cellular data must go off with it.
  EXPECT_EQ(stateField(device, "airplaneMode"), "true");
  EXPECT_EQ(stateField(device, "cellularData"), "false");

  // Opened so that the camera step below can show that activating a program closes it.
  expectOk(device.kgsim({"nc", "open"}));
  // The bare device has no Camera program to launch (the programs' tests
  // launch it); the switcher is asked all the same.
  expectOk(device.kgsim({"post", "com.kestrelgate.kgsim.test.camera"}));
  EXPECT_NE(logPosition(device, "Activating com.apple.camera"), std::string::npos);
  EXPECT_EQ(stateField(device, "notificationCenterOpen"), "false");
  expectOk(device.kgsim({"post", "com.kestrelgate.kgsim.test.lock"}));
  EXPECT_EQ(stateField(device, "locked"), "true");
}

// Words that do not say what to do exit 2 with the sentence and the verb's
// usage; a verb that could not do what it was asked exits 1 with one sentence.
TEST_F(BareDevice, VerbsExplainWhatIsWrong) {
  auto device = TemporaryDevice::installed();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // The device is never booted before this table runs, which is why `nc open` and `shutdown` fail
  // with "not booted". The cases check nothing but refusals, so their order does not matter.
  for (const Case& c : std::vector<Case>{
           {{}, 2, "usage: kgsim"},
           {{"fly"}, 2, "does not know the verb"},
           {{"nc", "open"}, 1, "not booted"},
           {{"shutdown"}, 1, "not booted"},
           {{"tap", "1"}, 2, "usage: kgsim tap X Y"},
           {{"rotate", "5"}, 2, "1, 2, 3 or 4"},
           {{"plist", "get", "/nowhere.plist", "k"}, 1, "no readable property list"},
           {{"plist", "set", "/a.plist", "k", "colour", "red"}, 2, "not `colour`"},
           {{"plist", "read", "a.plist", "k"}, 2, "not `read`"},
           {{"plist", "set", "/a.plist", "k", "integer", "many"}, 2, "not an integer"},
           {{"install", "/nonexistent/X.bundle"}, 1, "neither a bundle folder nor a package"},
           {{"install"}, 2, "usage: kgsim install BUNDLE|PACKAGE.deb"},
           {{"init", "--model", "Nokia3310"}, 2, "no device model"},
           {{"init", "--model", "iPad2,1"}, 1, "add --force"},
           {{"launch"}, 2, "usage: kgsim launch ID"},
           {{"key", "escape"}, 2, "return|backspace|tab"},
           {{"tap", "1", "2", "--target"}, 2, "--target needs"},
           {{"--root"}, 2, "--root needs a folder"},
           {{"snapshot", "x.png", "--scale", "100"}, 2, "at most 8"},
           {{"plist", "set", "/a.plist", "k", "plist", "<array"}, 2, "is not a property list"},
           {{"location", "91", "0"}, 2, "within ±90"},
           {{"status-bar", "--battery", "150"}, 2, "from 0 to 100"},
           {{"status-bar"}, 2, "Give --time"},
           {{"help", "fly"}, 2, "does not know the verb"},
           {{"new", "plugin", "bad name"}, 2, "letters and digits"},
       }) {
    CommandResult r = device.kgsim(c.args);
    // Empty when kgsim is run without words. For `--root` it is no verb, so the usage check
    // further down does not apply.
    std::string said = c.args.empty() ? "" : c.args[0];
    EXPECT_EQ(r.status, c.status) << said << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    if (c.status == 1) {
      // The first newline is also the last character, so the message is a single line.
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
    // Whether the grammar or the verb's own code refused, the verb's usage follows.
    if (c.status == 2 && !said.empty() && said != "help" && kg::control::findVerb(said)) {
      // The newline in front requires the usage to start a line of its own after the sentence, and
      // the space behind keeps a verb from matching a longer one that begins the same way.
      EXPECT_NE(r.err.find("\nusage: kgsim " + said + " "), std::string::npos) << r.err;
    }
  }

  // Every verb of the table reaches its grammar in kgsim: it refuses words it
  // does not take, and without words it says what is missing, if anything.
  for (const auto& verb : kg::control::verbs()) {
    // Verbs handled by the device are passed over.
    if (verb.handler == kg::control::Handler::Device) continue;
    const std::string name(verb.name);
    // An unknown option and six further words give the grammar more than one reason to refuse.
    CommandResult r = device.kgsim({name, "--no-such-option", "x", "y", "z", "w", "v", "u"});
    EXPECT_EQ(r.status, 2) << name << ": " << r.err;
    EXPECT_NE(r.err.find("usage: kgsim " + name), std::string::npos) << r.err;
    // The same grammar is run here in the test process; if it refuses an empty list, kgsim must
    // print exactly that reason and usage. Verbs that accept no words are not run bare, since that
    // would carry them out.
    if (auto bareWords = kg::control::parseArguments(verb, {}); !bareWords) {
      CommandResult bare = device.kgsim({name});
      EXPECT_EQ(bare.status, 2) << name;
      EXPECT_EQ(bare.err, "kgsim: " + bareWords.reason() + "\nusage: kgsim " + name + " " +
                              kg::control::usageArguments(verb) + "\n");
    }
    CommandResult help = device.kgsim({"help", std::string(verb.name)});
    EXPECT_EQ(help.status, 0) << verb.name;
    EXPECT_NE(help.out.find(std::string(verb.summary)), std::string::npos) << help.out;
  }

  // A folder that holds no device is answered with the command that makes one.
  CommandResult elsewhere = device.kgsim({"--root", (device.root() / "nothing").string(), "state"});
  EXPECT_NE(elsewhere.err.find("kgsim init"), std::string::npos);

  expectOk(device.kgsim({"boot"}));
  // This boot did not ask for the virtual clock, so there is no clock that `advance` could move.
  CommandResult advance = device.kgsim({"advance", "1"});
  EXPECT_NE(advance.status, 0);
  EXPECT_NE(advance.err.find("real clock"), std::string::npos);
  EXPECT_NE(device.kgsim({"boot"}).err.find("already booted"), std::string::npos);
  // Even with --force, a running device is not initialised again.
  EXPECT_NE(device.kgsim({"init", "--force"}).err.find("shut it down"), std::string::npos);
}

// A radio request that would change nothing, after those still pending, is
// refused; the device is off, so requests stay pending.
TEST_F(BareDevice, RadioRefusesARequestThatChangesNothing) {
  auto device = TemporaryDevice::installed();
  struct Step {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // Each request is judged against the state after the pending ones. WiFi is on, so "on" is
  // refused; "off" is queued, after which a second "off" is refused but "on" is accepted. Airplane
  // mode, once queued, already implies that cellular data will be off, so that request is refused
  // too. Three of the seven steps are queued.
  for (const Step& step : std::vector<Step>{
           {{"radio", "wifi", "on"}, 1, "WiFi is already on; nothing was asked."},
           {{"radio", "wifi", "off"}, 0, "Asked to turn WiFi off"},
           {{"radio", "wifi", "off"}, 1, "WiFi will be off once the pending changes complete"},
           {{"radio", "wifi", "on"}, 0, "Asked to turn WiFi on"},
           {{"radio", "airplane", "on"}, 0, "Asked to turn airplane mode on"},
           {{"radio", "data", "off"}, 1, "Cellular data will be off"},
           {{"radio", "airplane", "on"}, 1, "Airplane mode will be on"},
       }) {
    CommandResult r = device.kgsim(step.args);
    EXPECT_EQ(r.status, step.status) << step.args[1] << " " << step.args[2] << ": " << r.err;
    // An accepted request is answered on standard output and a refused one on standard error, so
    // both are searched together.
    EXPECT_NE((r.out + r.err).find(step.says), std::string::npos) << r.out << r.err;
  }
  // The queue keeps the accepted requests in order; "wifi off" and "wifi on" do not cancel each
  // other out.
  EXPECT_NE(device.kgsim({"state"}).out.find("Pending radio changes: wifi off wifi on airplane on"),
            std::string::npos);
}

TEST_F(BareDevice, PlistInstallAndInitWorkOnTheDeviceFiles) {
  auto device = TemporaryDevice::installed("iPad2,2");
  const std::string file = "/var/mobile/Library/Preferences/com.example.test.plist";
  expectOk(device.kgsim({"plist", "set", file, "Count", "integer", "3"}));
  expectOk(device.kgsim({"plist", "set", file, "Name", "string", "two words"}));
  expectOk(device.kgsim({"plist", "set", file, "On", "bool", "true"}));
  EXPECT_EQ(device.kgsim({"plist", "get", file, "Count"}).out, "3\n");
  EXPECT_EQ(device.kgsim({"plist", "get", file, "Name"}).out, "two words\n");
  EXPECT_EQ(device.kgsim({"plist", "get", file, "On"}).out, "true\n");
  expectOk(device.kgsim({"plist", "delete", file, "Count"}));
  EXPECT_NE(device.kgsim({"plist", "get", file, "Count"}).status, 0);
  // The device path starts with /var, but on the host the file must lie under private/var.
  EXPECT_TRUE(fs::exists(device.root() / "private" / file.substr(1)));

  // A file that holds no dictionary is refused and kept, never replaced.
  const std::string list = "/var/mobile/Library/Preferences/com.example.list.plist";
  // The first content is a valid property list whose top level is an array, the second cannot be
  // parsed at all; both `set` and `delete` must refuse each of them.
  for (std::string content : {"<plist version=\"1.0\"><array><string>A</string></array></plist>",
                              "not a property list"}) {
    std::ofstream(device.root() / "private" / list.substr(1)) << content;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"plist", "set", list, "k", "string", "v"}, {"plist", "delete", list, "k"}}) {
      CommandResult r = device.kgsim(args);
      EXPECT_NE(r.status, 0) << args[1];
      EXPECT_NE(r.err.find("leaves it unchanged"), std::string::npos) << r.err;
    }
    std::ifstream in(device.root() / "private" / list.substr(1));
    // Compared byte for byte, so even rewriting the same data in another layout would fail.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
  }

  CommandResult installed = device.kgsim(
      {"install",
       (testPayload() / "System/Library/WeeAppPlugins/KGSimTestWidget.bundle").string()});
  expectOk(installed);
  // The output is the device path of the installed bundle and nothing else, so a script can use it
  // as it is.
  EXPECT_EQ(installed.out,
            "/Library/Application Support/Kestrelgate Pro/Plugins/KGSimTestWidget.bundle\n");
  EXPECT_TRUE(fs::exists(
      device.root() /
      "Library/Application Support/Kestrelgate Pro/Plugins/KGSimTestWidget.bundle/Info.plist"));

  EXPECT_NE(device.kgsim({"state"}).out.find("Model: iPad2,2 (iPad, K94AP)"), std::string::npos);
  // A plain init on an existing device is accepted; naming a different model takes --force, as the
  // next line does.
  expectOk(device.kgsim({"init"}));
  expectOk(device.kgsim({"init", "--force", "--model", "iPod4,1"}));
  // The expected text includes the quotes because jsonField leaves them on string values.
  EXPECT_EQ(stateField(device, "modelIdentifier"), "\"iPod4,1\"");
  // A forced init starts over, so the preferences written at the top of this test must be gone.
  EXPECT_FALSE(fs::exists(device.root() / "private" / file.substr(1)));
}

}  // namespace
