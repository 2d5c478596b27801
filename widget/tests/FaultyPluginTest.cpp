// Plugins that throw, crash or hang while they load or start, on a simulated
// device: the widget and the other pages keep working, and a plugin that took
// SpringBoard down is quarantined after that one crash, named in the log and
// in `kgsim state`, until its files change.
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using kg::testing::logContaining;
using kg::testing::TemporaryDevice;

const std::string kPlugins = "/Library/Application Support/Kestrelgate Pro/Plugins/";
const std::string kPreferences = "/private/var/mobile/Library/Preferences/";

// `name` completes the bundle name "Faulty_<name>", and the flag picks which of the two outcomes
// the test expects.
struct Fault {
  const char* name;
  bool takesSpringBoardDown;
};

// Prepares a device without booting it. The faulty page is put between two working ones, at place
// 1 of 0 to 2, so the test sees whether pages both before and after it survive.
TemporaryDevice deviceWith(const std::string& faulty) {
  auto device = TemporaryDevice::installed();
  for (const char* file : {"KestrelgateProAssistant.dylib", "KestrelgateProAssistant.plist"}) {
    fs::remove(device.host(std::string("/Library/MobileSubstrate/DynamicLibraries/") + file));
  }
  const fs::path payload = std::getenv("KG_TEST_PAYLOAD_DIR");
  for (const std::string& name : {std::string("TestPageA"), std::string("TestPageB"), faulty}) {
    std::string path = kPlugins + name + ".bundle";
    device.copyIntoDevice(payload / path.substr(1), path);
  }
  plist::writeHostFile(device.host(kPreferences + "com.thornbeck.kestrelgate.plist"),
                       plist::Value(plist::Dictionary{{"kKestrelgateEnableWidget", true}}));
  plist::writeHostFile(
      device.host(kPreferences + "com.thornbeck.kestrelgatepro.plugins.enabled.plist"),
      plist::Value(plist::Array{"TestPageA", faulty, "TestPageB"}));
  plist::writeHostFile(
      device.host(kPreferences + "com.thornbeck.kestrelgatepro.plugins.plist"),
      plist::Value(plist::Dictionary{{"TestPageA", 0}, {faulty, 1}, {"TestPageB", 2}}));
  return device;
}

// Looks for both working pages in a text dump, then closes Notification Center again so that the
// caller can go on from a closed state.
void expectOtherPagesShown(const TemporaryDevice& device) {
  auto open = device.kgsim({"nc", "open"});
  ASSERT_EQ(open.status, 0) << open.err;
  auto dump = device.kgsim({"dump", "--text"}).out;
  EXPECT_NE(dump.find("TestPageA"), std::string::npos) << dump;
  EXPECT_NE(dump.find("TestPageB"), std::string::npos) << dump;
  EXPECT_EQ(device.kgsim({"nc", "close"}).status, 0);
}

TEST(FaultyPlugins, OnlyTheFaultyPageIsLostAndACrashingPluginIsQuarantined) {
  // Must be set before a device boots, because a process gets its environment when it starts. The
  // endless loop never ends by itself, so that case needs a short time limit.
  setenv("KG_WATCHDOG_SECONDS", "3", 1);
  for (Fault fault : {Fault{"throw", false}, Fault{"crash", true}, Fault{"static_crash", true},
                      Fault{"endless_loop", true}}) {
    SCOPED_TRACE(fault.name);
    std::string faulty = std::string("Faulty_") + fault.name;
    std::string bundle = kPlugins + faulty + ".bundle";
    // Each fault gets a new device, so a quarantine or log line from one case cannot satisfy the
    // next.
    auto device = deviceWith(faulty);
    ASSERT_EQ(device.boot({"--virtual-clock"}).status, 0);
    // A plugin that throws leaves SpringBoard running, so the first opening already succeeds and
    // there is no quarantine to look for.
    if (!fault.takesSpringBoardDown) {
      expectOtherPagesShown(device);
      EXPECT_TRUE(device.waitFor(logContaining("Plugin " + faulty + " failed to start")));
      continue;
    }
    // The opening itself fails because loading the plugin takes SpringBoard down in the middle of
    // the command.
    EXPECT_NE(device.kgsim({"nc", "open"}).status, 0);
    ASSERT_TRUE(device.waitFor(
        logContaining("while loading " + bundle + "; that bundle is quarantined until its files")));
    ASSERT_TRUE(device.waitFor(logContaining("SpringBoard started"), std::chrono::seconds(30)));
    // Opening again makes sense only once SpringBoard is back, so the log is awaited first. It
    // counts 0 extensions because deviceWith() removed the assistant.
    ASSERT_TRUE(device.waitFor(
        kg::testing::logLine("SpringBoard started with 0 extension(s) and 1 widget(s)", 2)));
    expectOtherPagesShown(device);
    EXPECT_TRUE(
        device.waitFor(logContaining("Cannot load bundle " + bundle + ": it is quarantined")));
    EXPECT_NE(device.kgsim({"state"}).out.find("Quarantined: " + bundle), std::string::npos);
    EXPECT_EQ(device.kgsim({"state"}).status, 0);

    // Changed files lift the quarantine.
    std::ofstream(device.host(bundle + "/Changed")) << "new";
    EXPECT_EQ(device.kgsim({"state"}).out.find("Quarantined: " + bundle), std::string::npos);
  }
  // The variable belongs to the whole test process and would otherwise reach devices booted by
  // later tests.
  unsetenv("KG_WATCHDOG_SECONDS");
}

}  // namespace
