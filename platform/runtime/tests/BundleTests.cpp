// Bundles, class lookup by name and private symbols, on a temporary device.
#include <Foundation/NSBundle.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSNotificationCenter.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGRuntime/PrivateSymbols.h>
#include <KGTesting/SettledFiles.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Exercises bundle loading, class lookup by name, private symbol lookup and localized strings
// against files laid out in a temporary device root. The fixture copies a prebuilt payload into
// that root and collects log lines and notifications in vectors, which tests compare with what
// they expect. The calls under test take device paths such as /Library/..., while direct file
// system work goes through host(), which maps such a path into the root. Which device is current
// decides what a lookup finds, so tests that create a second device check both sides of the
// switch.
constexpr const char* kTestBundle = "/Library/KGRuntimeTests/RuntimeTest.bundle";
constexpr const char* kTestExecutable = "/Library/KGRuntimeTests/RuntimeTest.bundle/RuntimeTest";

class BundleTest : public ::testing::Test {
 protected:
  // The log observer and both notification blocks capture this, so they must be gone before the
  // fixture is destroyed; TearDown sees to that. When an ASSERT fails here, gtest skips the test
  // body but still runs TearDown, which then finds tokens_ empty.
  void SetUp() override {
    const char* payload = std::getenv("KG_TEST_PAYLOAD_DIR");
    ASSERT_TRUE(payload);
    // The recursive copy creates its target directory but not that directory's parents, so Library
    // has to exist first.
    fs::create_directories(root_.root() / "Library");
    fs::copy(fs::path(payload) / "Library/KGRuntimeTests", root_.root() / "Library/KGRuntimeTests",
             fs::copy_options::recursive);
    kg::setLogObserver([this](std::string_view text) { log_.emplace_back(text); });
    // The names are string literals, so the pointers captured by the blocks stay valid after the
    // loop. events_ fills in order of delivery, not in the order of this list.
    for (const char* name : {"RuntimeTestBundle.loaded", "RuntimeTestPrincipal.init"}) {
      tokens_.push_back(NSNotificationCenter::defaultCenter().addObserver(
          name, [this, name] { events_.push_back(name); }));
    }
  }
  void TearDown() override {
    kg::setLogObserver({});
    for (int token : tokens_) NSNotificationCenter::defaultCenter().removeObserver(token);
  }
  // Dropping the leading slash matters: appending an absolute path to an fs::path replaces the
  // left side, so root / "/Library/x" would name the host's own /Library/x. The argument must not
  // be empty, since substr(1) would throw.
  fs::path host(const std::string& devicePath) { return root_.root() / devicePath.substr(1); }
  void writeText(const std::string& devicePath, const std::string& text) {
    fs::create_directories(host(devicePath).parent_path());
    // The temporary stream is closed at the end of this statement, so the text is in the file when
    // the method returns. An existing file is replaced, not appended to.
    std::ofstream(host(devicePath)) << text;
  }
  // An empty executable or principal leaves its key out of the plist, which is how the cases with
  // missing keys are built. A failing ASSERT returns only from this helper; the calling test runs
  // on.
  void writeInfo(const std::string& bundle, const std::string& executable,
                 const std::string& principal) {
    // The directory is made through the host path, whereas plist::writeFile below is given the
    // device path.
    fs::create_directories(host(bundle));
    plist::Dictionary info{{"CFBundleIdentifier", "com.example.broken"}};
    if (!executable.empty()) info["CFBundleExecutable"] = executable;
    if (!principal.empty()) info["NSPrincipalClass"] = principal;
    ASSERT_TRUE(plist::writeFile(bundle + "/Info.plist", info));
  }

  kg::testing::TemporaryDevice root_;
  std::vector<std::string> log_;
  std::vector<std::string> events_;
  std::vector<int> tokens_;
};

TEST_F(BundleTest, TestBundleLoadsOnceAndItsPrincipalClassIsCreatedByName) {
  EXPECT_EQ(NSClassFromString("NoSuchClassAnywhere"), nullptr);
  auto bundle = NSBundle::bundleWithPath(kTestBundle);
  ASSERT_TRUE(bundle);
  // Compares pointers: a trailing slash must lead to the same bundle object, not to an equal
  // second one.
  EXPECT_EQ(NSBundle::bundleWithPath(std::string(kTestBundle) + "/"), bundle);
  EXPECT_EQ(bundle->bundleIdentifier(), "com.kestrelgate.tests.runtime");
  EXPECT_EQ(bundle->bundlePath(), kTestBundle);
  EXPECT_EQ(bundle->executablePath(), kTestExecutable);
  EXPECT_EQ(plist::stringForKey(bundle->infoDictionary(), "CFBundleVersion"), "1.0");

  ASSERT_TRUE(bundle->load());
  // A second load succeeds without running the bundle's start-up again. The exact list compared
  // with events_ below would show a repeated "loaded" entry.
  EXPECT_TRUE(bundle->load());
  EXPECT_TRUE(bundle->isLoaded());
  Class cls = bundle->principalClass();
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->name(), "RuntimeTestPrincipal");
  EXPECT_EQ(NSClassFromString("RuntimeTestPrincipal"), cls);
  id instance = cls->createInstance();
  EXPECT_TRUE(instance);
  EXPECT_EQ(events_,
            (std::vector<std::string>{"RuntimeTestBundle.loaded", "RuntimeTestPrincipal.init"}));
  // A successful load, class lookup and instance creation must leave no log line.
  EXPECT_TRUE(log_.empty());
}

TEST_F(BundleTest, BrokenBundlesGiveNothingAndLogTheReason) {
  fs::create_directories(host("/Library/Broken/NoInfo.bundle"));
  writeText("/Library/Broken/Garbled.bundle/Info.plist", "<plist><dict><key>");
  writeInfo("/Library/Broken/NoExecutableKey.bundle", "", "RuntimeTestPrincipal");
  writeInfo("/Library/Broken/NoExecutable.bundle", "NoExecutable", "RuntimeTestPrincipal");
  writeInfo("/Library/Broken/NotAnObject.bundle", "NotAnObject", "RuntimeTestPrincipal");
  // The file exists but is a shell script, so this case gets past the check for a missing
  // executable and fails when the file is opened as a library.
  writeText("/Library/Broken/NotAnObject.bundle/NotAnObject", "#!/bin/sh\necho not ELF\n");
  writeInfo("/Library/Broken/UnknownClass.bundle", "UnknownClass", "NoSuchPrincipal");
  // A copy of the working test executable, so loading succeeds and only the lookup of
  // NoSuchPrincipal can fail.
  fs::copy_file(host(kTestExecutable), host("/Library/Broken/UnknownClass.bundle/UnknownClass"));
  // Real code, but in another bundle.
  writeInfo("/Library/Broken/Elsewhere.bundle", "../UnknownClass.bundle/UnknownClass",
            "RuntimeTestPrincipal");
  writeInfo("/Library/Broken/NoPrincipal.bundle", "NoPrincipal", "");
  fs::copy_file(host(kTestExecutable), host("/Library/Broken/NoPrincipal.bundle/NoPrincipal"));

  struct Case {
    const char* bundle;
    // Expected isLoaded() after asking for the principal class. The loop never calls load(), so a
    // true here also shows that principalClass() loads the bundle by itself.
    bool loads;
    // A fragment looked for in the last log line, which must also contain the bundle's path.
    const char* reason;
  };
  const Case cases[] = {
      {"NoInfo", false, "it has no Info.plist"},
      {"Garbled", false, "its Info.plist cannot be read"},
      {"NoExecutableKey", false, "its Info.plist names no CFBundleExecutable"},
      {"NoExecutable", false,
       "its executable /Library/Broken/NoExecutable.bundle/NoExecutable is missing"},
      {"NotAnObject", false, "/NotAnObject.bundle/NotAnObject"},
      {"Elsewhere", false, "its CFBundleExecutable is no file name inside the bundle"},
      {"UnknownClass", true, "no class named NoSuchPrincipal is registered"},
      {"NoPrincipal", true, "names no NSPrincipalClass"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bundle);
    // Emptied for each case, so that a line logged for an earlier bundle cannot satisfy this one.
    log_.clear();
    std::string path = std::string("/Library/Broken/") + c.bundle + ".bundle";
    auto bundle = NSBundle::bundleWithPath(path);
    // Even a broken bundle yields an object as long as its directory exists; the fault shows up
    // only when its class is asked for.
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->principalClass(), nullptr);
    EXPECT_EQ(bundle->isLoaded(), c.loads);
    // Must stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(log_.empty());
    EXPECT_NE(log_.back().find(path), std::string::npos) << log_.back();
    EXPECT_NE(log_.back().find(c.reason), std::string::npos) << log_.back();
  }
  // No object at all for a directory that does not exist, a relative path, or a path that climbs
  // above the root.
  EXPECT_EQ(NSBundle::bundleWithPath("/Library/Broken/Missing.bundle"), nullptr);
  EXPECT_EQ(NSBundle::bundleWithPath("relative/Path.bundle"), nullptr);
  EXPECT_EQ(NSBundle::bundleWithPath("/../../etc"), nullptr);
}

TEST_F(BundleTest, PrivateFunctionsResolveByNameOrGiveNothing) {
  auto answer = kg::resolvePrivateFunctionAs<int()>(kTestExecutable, "kgRuntimeTestAnswer");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(kg::resolvePrivateFunction(kTestExecutable, "noSuchFunction"), nullptr);
  EXPECT_EQ(kg::resolvePrivateFunction(kTestExecutable, ""), nullptr);
  EXPECT_EQ(kg::resolvePrivateFunction(
                "/System/Library/PrivateFrameworks/GraphicsServices.framework/GraphicsServices",
                "GSSystemHasCapability"),
            nullptr);
  // Here the file is present but is no library, unlike the GraphicsServices path above.
  writeText("/usr/lib/libtext.dylib", "not a library");
  EXPECT_EQ(kg::resolvePrivateFunction("/usr/lib/libtext.dylib", "anything"), nullptr);
}

TEST_F(BundleTest, PrivateFunctionsComeFromTheCurrentDeviceOnly) {
  ASSERT_TRUE(kg::resolvePrivateFunction(kTestExecutable, "kgRuntimeTestAnswer"));
  {
    // Creating a device makes it current, so the same device path now points into an empty root.
    // The function resolved a moment ago must not be found through it.
    kg::testing::TemporaryDevice other;
    EXPECT_EQ(kg::resolvePrivateFunction(kTestExecutable, "kgRuntimeTestAnswer"), nullptr);
    // Installed after a lookup that failed: found from then on.
    fs::create_directories(other.host(kTestExecutable).parent_path());
    // The second root gets the very same file under another name, without a copy. A hard link
    // needs both roots on one file system.
    fs::create_hard_link(host(kTestExecutable), other.host(kTestExecutable));
    EXPECT_TRUE(kg::resolvePrivateFunction(kTestExecutable, "kgRuntimeTestAnswer"));
  }
  // Lookups go to the current device, so the first one has to be selected again before its
  // function can be resolved.
  root_.makeCurrent();
  auto answer = kg::resolvePrivateFunctionAs<int()>(kTestExecutable, "kgRuntimeTestAnswer");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer(), 42);
}

// Two bundles define one function, each in its own version: the second
// loaded must not run the first one's.
TEST_F(BundleTest, EachBundleCallsItsOwnCopyOfSharedCode) {
  // Both bundles are loaded before either is asked, so the two definitions of the shared function
  // are in the process together when the second loop calls them.
  for (const char* copy : {"First", "Second"}) {
    auto bundle =
        NSBundle::bundleWithPath(std::string("/Library/KGRuntimeTests/") + copy + "Copy.bundle");
    ASSERT_TRUE(bundle && bundle->load()) << copy;
  }
  // For "First" the path becomes /Library/KGRuntimeTests/FirstCopy.bundle/FirstCopy, and the
  // function there must answer "First".
  for (std::string copy : {"First", "Second"}) {
    auto ask = kg::resolvePrivateFunctionAs<const char*()>(
        "/Library/KGRuntimeTests/" + copy + "Copy.bundle/" + copy + "Copy", "kgAskOwnCopy");
    ASSERT_TRUE(ask) << copy;
    EXPECT_STREQ(ask(), copy.c_str());
  }
}

TEST_F(BundleTest, MainBundleIsTheProgramsAppFolder) {
  writeText("/Applications/Settings.app/en.lproj/Localizable.strings",
            "/* Main table */\n\"Cancel\" = \"Abbrechen\";\n");
  // "Cancel" stands in both tables with different values, so the lookup below also shows which
  // table NSLocalizedString reads.
  writeText("/Applications/Settings.app/AppBundlePanel.strings",
            "\"OK\" = \"Okay\";\n\"Cancel\" = \"Lassen\";\n");
  writeText("/Applications/Settings.app/icon.png", "png");
  writeText("/Applications/Settings.app/en.lproj/Help.html", "html");
  // The Settings executable is named but never written, so the successful load() below cannot
  // depend on opening it.
  ASSERT_TRUE(plist::writeFile("/Applications/Settings.app/Info.plist",
                               plist::Dictionary{{"CFBundleIdentifier", "com.example.settings"},
                                                 {"CFBundleExecutable", "Settings"}}));

  // The trailing slash is dropped: bundlePath() comes back without it, and bundleWithPath() finds
  // the same object.
  kg::setMainBundlePath("/Applications/Settings.app/");
  auto main = NSBundle::mainBundle();
  EXPECT_EQ(main->bundlePath(), "/Applications/Settings.app");
  EXPECT_EQ(main->bundleIdentifier(), "com.example.settings");
  EXPECT_EQ(NSBundle::bundleWithPath("/Applications/Settings.app"), main);
  EXPECT_TRUE(main->load());  // the program itself
  EXPECT_EQ(main->principalClass(), nullptr);

  EXPECT_EQ(NSLocalizedString("Cancel"), "Abbrechen");
  // A key without a translation comes back as its own text, and so does a key from a table that
  // does not exist.
  EXPECT_EQ(NSLocalizedString("Untranslated text"), "Untranslated text");
  EXPECT_EQ(NSLocalizedStringFromTable("OK", "AppBundlePanel"), "Okay");
  EXPECT_EQ(NSLocalizedStringFromTable("Bundle ID", "AppBundlePanel"), "Bundle ID");
  EXPECT_EQ(NSLocalizedStringFromTable("OK", "NoSuchTable"), "OK");
  EXPECT_EQ(main->localizedStringForKey("Missing", "Fallback", ""), "Fallback");

  EXPECT_EQ(main->pathForResource("icon", "png"), "/Applications/Settings.app/icon.png");
  // The extension may be given with or without its dot, or as part of the name.
  EXPECT_EQ(main->pathForResource("icon", ".png"), "/Applications/Settings.app/icon.png");
  EXPECT_EQ(main->pathForResource("icon.png", ""), "/Applications/Settings.app/icon.png");
  // Help.html lies only in en.lproj, so the search has to go on from the bundle's top folder into
  // the language folder.
  EXPECT_EQ(main->pathForResource("Help", "html"), "/Applications/Settings.app/en.lproj/Help.html");
  EXPECT_EQ(main->pathForResource("missing", "png"), std::nullopt);

  // A main bundle whose folder is missing is still an object, with an empty identifier, where
  // bundleWithPath() would give null. The strings of the former main bundle must no longer be
  // used.
  kg::setMainBundlePath("/Applications/NotInstalled.app");
  EXPECT_TRUE(NSBundle::mainBundle());
  EXPECT_EQ(NSBundle::mainBundle()->bundleIdentifier(), "");
  EXPECT_EQ(NSLocalizedString("Cancel"), "Cancel");
}

// A table is kept between lookups, so a change to its file must still show,
// even one that keeps its size, and another device's table is its own.
TEST_F(BundleTest, LocalizedStringsFollowTheirTableFile) {
  const std::string table = "/Applications/Settings.app/en.lproj/Localizable.strings";
  writeText(table, "\"Cancel\" = \"Abbrechen\";\n");
  kg::setMainBundlePath("/Applications/Settings.app");
  ASSERT_TRUE(kg::testing::waitUntilSettled({host(table)}));
  EXPECT_EQ(NSLocalizedString("Cancel"), "Abbrechen");
  // Repeated without a change, so that an answer from the kept table is checked as well.
  EXPECT_EQ(NSLocalizedString("Cancel"), "Abbrechen");

  // Abbrechen and Abbruchen are both nine letters long, so the file keeps its size and a
  // comparison of sizes alone would miss the change.
  writeText(table, "\"Cancel\" = \"Abbruchen\";\n");
  EXPECT_EQ(NSLocalizedString("Cancel"), "Abbruchen");

  // The new device is current from here on and has no such table, so the lookup falls back to the
  // key.
  kg::testing::TemporaryDevice other;
  EXPECT_EQ(NSLocalizedString("Cancel"), "Cancel");
}

}  // namespace
