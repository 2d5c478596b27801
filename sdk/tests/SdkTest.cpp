// With only an installed prefix: a plugin and a theme made by `kgsim new`,
// built by CMake against the installed package, installed as packages into a
// fresh device, chosen in the settings program and shown in the widget.
// KG_UPDATE_REFERENCES=1 rewrites the reference pictures.
#include <KGTesting/KeptSnapshot.h>
#include <KGTesting/TemporaryDevice.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using kg::testing::CommandResult;
using kg::testing::TemporaryDevice;

const std::string kThemes = "Library/Application Support/Kestrelgate Pro/Themes";

std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Nothing of the build tree reaches what runs: no payload, programs or sources.
CommandResult runClean(const std::string& command) {
  return kg::testing::runShell(
      "env -u KG_PAYLOAD_DIR -u KG_TEST_PAYLOAD_DIR -u KG_BIN_DIR -u KG_SOURCE_DIR " + command);
}

// The widget's strip, at scale 1: what the plugin or theme draws, without the
// status bar and Notification Center's own look around it.
constexpr int kStripTop = 20;
constexpr int kStripBottom = 120;

// Pixels of the strip that differ by more than a few shades, of two PNG files
// of one size; -1 when they cannot be compared.
long differingPixels(const fs::path& a, const fs::path& b) {
  cairo_surface_t* first = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* second = cairo_image_surface_create_from_png(b.c_str());
  long off = -1;
  if (cairo_surface_status(first) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_status(second) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_width(first) == cairo_image_surface_get_width(second) &&
      cairo_image_surface_get_height(first) == cairo_image_surface_get_height(second)) {
    cairo_surface_flush(first);
    cairo_surface_flush(second);
    off = 0;
    int height = std::min(cairo_image_surface_get_height(first), kStripBottom);
    int width = cairo_image_surface_get_width(first);
    for (int y = kStripTop; y < height; ++y) {
      auto* p = cairo_image_surface_get_data(first) + y * cairo_image_surface_get_stride(first);
      auto* q = cairo_image_surface_get_data(second) + y * cairo_image_surface_get_stride(second);
      for (int x = 0; x < width * 4; x += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(p[x + c] - q[x + c]));
        if (worst > 12) ++off;
      }
    }
  }
  cairo_surface_destroy(first);
  cairo_surface_destroy(second);
  return off;
}

class InstalledKit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "kg-sdk-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    prefix_ = base_ / "prefix";
    CommandResult install = runClean(quoted(KG_CMAKE_COMMAND) + " --install " +
                                     quoted(KG_BUILD_DIR) + " --prefix " + quoted(prefix_));
    ASSERT_EQ(install.status, 0) << install.out;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  void SetUp() override {
    setenv("KG_BIN_DIR", (prefix_ / "lib/kestrelgate/bin").c_str(), 1);
    unsetenv("KG_PAYLOAD_DIR");
  }

  // `kgsim new KIND NAME` built with CMake against the installed package.
  static fs::path makeAndBuild(const std::string& kind, const std::string& name,
                               const std::string& beforeBuild = "") {
    fs::path project = base_ / name;
    CommandResult made = runClean(quoted(prefix_ / "bin/kgsim") + " new " + kind + " " + name +
                                  " " + quoted(project));
    EXPECT_EQ(made.status, 0) << made.out;
    if (!beforeBuild.empty()) {
      EXPECT_EQ(runClean(beforeBuild).status, 0) << beforeBuild;
    }
    CommandResult built =
        runClean(quoted(KG_CMAKE_COMMAND) + " -S " + quoted(project) + " -B " +
                 quoted(project / "build") + " -DCMAKE_PREFIX_PATH=" + quoted(prefix_) + " && " +
                 quoted(KG_CMAKE_COMMAND) + " --build " + quoted(project / "build"));
    EXPECT_EQ(built.status, 0) << built.out;
    return project / "build";
  }

  static void expectScreenMatches(const TemporaryDevice& device, const std::string& name) {
    fs::path shot = base_ / (name + ".png");
    CommandResult taken = device.kgsim({"snapshot", shot.string(), "--scale", "1"});
    ASSERT_EQ(taken.status, 0) << taken.err;
    kg::testing::keepSnapshot(shot);
    fs::path reference = fs::path(KG_REFERENCE_DIR) / (name + ".png");
    if (std::getenv("KG_UPDATE_REFERENCES")) {
      fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
      return;
    }
    long off = differingPixels(shot, reference);
    EXPECT_GE(off, 0) << "cannot compare " << shot << " with " << reference;
    EXPECT_LE(off, 320 * (kStripBottom - kStripTop) / 200) << shot << " differs from " << reference;
  }

  static void fixStatusBar(const TemporaryDevice& device) {
    ASSERT_EQ(
        device
            .kgsim({"status-bar", "--time", "9:41 AM", "--battery", "100", "--carrier", "Kestrel"})
            .status,
        0);
  }

  // Each step as a person would give it; the first that fails ends the test.
  static void run(const TemporaryDevice& device,
                  const std::vector<std::vector<std::string>>& steps) {
    for (const auto& step : steps) {
      CommandResult done = device.kgsim(step);
      ASSERT_EQ(done.status, 0) << step[0] << ": " << done.out << done.err << device.log();
    }
  }

  static fs::path base_;
  static fs::path prefix_;
};
fs::path InstalledKit::base_;
fs::path InstalledKit::prefix_;

TEST_F(InstalledKit, APluginFromTheTemplateIsEnabledInTheOrderScreenAndShownOnItsPage) {
  fs::path build = makeAndBuild("plugin", "Hello");
  fs::path deb = build / "com.example.hello_1.0_iphoneos-arm.deb";
  ASSERT_TRUE(fs::exists(deb));
  auto device = TemporaryDevice::installed();
  ASSERT_EQ(device.boot().status, 0) << device.log();
  // Installed on a running device, it is registered disabled.
  run(device, {{"install", deb.string()},
               {"launch", "com.thornbeck.kestrelgateprefs"},
               {"tap-text", "Plugin Manager"},
               {"tap-text", "Plugin Order"},
               {"move", "1", "0", "0", "0"},
               {"home"}});
  if (HasFatalFailure()) return;
  fixStatusBar(device);
  ASSERT_EQ(device.kgsim({"nc", "open"}).status, 0);
  std::string text = device.kgsim({"dump", "--text", "--on-screen"}).out;
  EXPECT_NE(text.find("label \"Hello from Hello\""), std::string::npos) << text;
  expectScreenMatches(device, "plugin-page");
  // The button asks first, and the answer changes the label.
  ASSERT_EQ(device.kgsim({"tap-text", "Press"}).status, 0);
  ASSERT_EQ(device.kgsim({"tap-text", "Change"}).status, 0);
  text = device.kgsim({"dump", "--text", "--on-screen"}).out;
  EXPECT_NE(text.find("label \"The button was pressed\""), std::string::npos) << text;
}

TEST_F(InstalledKit, AThemeFromTheTemplateIsChosenInTheThemeBrowserAndDrawsThePowerPage) {
  // Frost's Power pictures in place of the template's, so that the page shows the change.
  fs::path frost = prefix_ / "lib/kestrelgate/payload" / kThemes / "Frost/Power";
  fs::path build = makeAndBuild("theme", "Glow",
                                "cp " + quoted(frost) + "/* " + quoted(base_ / "Glow/Glow/Power"));
  fs::path deb = build / "com.example.theme.glow_1.0_iphoneos-arm.deb";
  ASSERT_TRUE(fs::exists(deb));
  CommandResult check =
      runClean(quoted(prefix_ / "bin/kgsim") + " theme check " + quoted(base_ / "Glow/Glow"));
  EXPECT_EQ(check.status, 0) << check.out;
  auto device = TemporaryDevice::installed();
  ASSERT_EQ(device.boot().status, 0) << device.log();
  run(device, {{"install", deb.string()},
               {"launch", "com.thornbeck.kestrelgateprefs"},
               {"tap-text", "Theme"},
               {"tap-text", "Glow"},
               {"home"}});
  if (HasFatalFailure()) return;
  fixStatusBar(device);
  ASSERT_EQ(device.kgsim({"nc", "open"}).status, 0);
  std::string text = device.kgsim({"dump", "--text", "--on-screen"}).out;
  EXPECT_NE(text.find("Themes/Glow/Power/lock"), std::string::npos) << text;
  expectScreenMatches(device, "theme-page");
}

// Each says why it did nothing, and exits non-zero.
TEST_F(InstalledKit, NewThemeCheckAndWatchRefuseWhatTheyCannotDo) {
  fs::path kgsim = prefix_ / "bin/kgsim";
  fs::path full = base_ / "full";
  fs::create_directories(full / "something");
  fs::path broken = base_ / "Broken";
  fs::copy(prefix_ / "lib/kestrelgate/payload" / kThemes / "Frost", broken,
           fs::copy_options::recursive);
  fs::remove(broken / "Comm/wifi_on.png");
  fs::path package = base_ / "some.deb";
  std::ofstream(package) << "!<arch>\n";
  struct Case {
    std::string words;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"new plugin 9lives", "letters and digits, starting with a letter"},
      {"new theme Ice " + quoted(full), "already holds files"},
      {"theme check " + quoted(base_ / "nowhere"), "There is no theme folder"},
      {"theme check " + quoted(broken), "wifi_on.png is missing: its button shows no picture"},
      {"install --watch " + quoted(package), "--watch is for bundles"},
  };
  for (const auto& c : cases) {
    CommandResult result =
        runClean(quoted(kgsim) + " --root " + quoted(base_ / "nodevice") + " " + c.words);
    EXPECT_NE(result.status, 0) << c.words;
    EXPECT_NE(result.out.find(c.says), std::string::npos) << c.words << ": " << result.out;
  }
}

// What the author deletes from the sources is gone from the next build's
// bundle or theme and its package, and so from the device it is reinstalled on.
TEST_F(InstalledKit, AFileDeletedFromTheSourcesLeavesTheNextPackage) {
  const std::string plugins = "Library/Application Support/Kestrelgate Pro/Plugins";
  struct Case {
    std::string kind, name, package, deleted, installedAt, kept;
  };
  const std::vector<Case> cases = {
      {"plugin", "Slim", "com.example.slim", "art/icon@2x.png", plugins + "/Slim.bundle", "Slim"},
      {"theme", "Trim", "com.example.theme.trim", "Trim/Power/lock.png", kThemes + "/Trim/Power",
       "lock@2x.png"},
  };
  auto device = TemporaryDevice::installed();
  for (const auto& c : cases) {
    fs::path build = makeAndBuild(c.kind, c.name);
    fs::path deb = build / (c.package + "_1.0_iphoneos-arm.deb");
    fs::path deleted = base_ / c.name / c.deleted;
    fs::path folder = device.root() / c.installedAt;
    ASSERT_EQ(device.kgsim({"install", deb.string()}).status, 0);
    ASSERT_TRUE(fs::exists(folder / deleted.filename())) << c.name;
    fs::remove(deleted);
    CommandResult rebuilt = runClean(quoted(KG_CMAKE_COMMAND) + " --build " + quoted(build));
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.out;
    CommandResult reinstalled = device.kgsim({"install", deb.string()});
    ASSERT_EQ(reinstalled.status, 0) << reinstalled.err;
    EXPECT_FALSE(fs::exists(folder / deleted.filename())) << c.name;
    EXPECT_TRUE(fs::exists(folder / c.kept)) << c.name;
  }
}

// A bundle copied in by `kgsim install BUNDLE` belongs to no package: the
// refused package says which folder to delete, and installs once it is gone.
TEST_F(InstalledKit, APackageOverACopiedBundleSaysWhatToDelete) {
  fs::path build = makeAndBuild("plugin", "Copied");
  const std::string bundle = "Library/Application Support/Kestrelgate Pro/Plugins/Copied.bundle";
  auto device = TemporaryDevice::installed();
  ASSERT_EQ(device.kgsim({"install", (build / "payload" / bundle).string()}).status, 0);
  std::string deb = (build / "com.example.copied_1.0_iphoneos-arm.deb").string();
  CommandResult refused = device.kgsim({"install", deb});
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.err.find("delete " + (device.root() / bundle).string() + ", then install"),
            std::string::npos)
      << refused.err;
  fs::remove_all(device.root() / bundle);
  CommandResult installed = device.kgsim({"install", deb});
  EXPECT_EQ(installed.status, 0) << installed.err;
}

// The guide's script, as the guide holds it, on a plugin the guide's way
// made; a device it leaves booted is shut down however it ends.
TEST_F(InstalledKit, TheGuidesScriptPassesAsWritten) {
  const char* source = std::getenv("KG_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream guide(fs::path(source) / "docs/plugins.md");
  std::string line, script;
  while (std::getline(guide, line)) {
    if (script.empty() && line != "    set -e") continue;
    if (!line.starts_with("    ")) break;
    script += line.substr(4) + "\n";
  }
  ASSERT_FALSE(script.empty()) << "no script in the guide";
  fs::path folder = base_ / "guide";
  fs::create_directories(folder);
  std::string cmake = quoted(KG_CMAKE_COMMAND);
  std::ofstream(folder / "run.sh")
      << "cd " << quoted(folder) << " && export PATH=" << quoted(prefix_ / "bin")
      << ":$PATH TMPDIR=" << quoted(folder) << "\n"
      << "kgsim new plugin Hello >/dev/null\n"
      << cmake << " -S Hello -B Hello/build -DCMAKE_PREFIX_PATH=" << quoted(prefix_)
      << " >/dev/null && " << cmake << " --build Hello/build >/dev/null || exit 1\n"
      << "trap 'status=$?; kgsim --root \"$root\" shutdown >/dev/null 2>&1 || true; exit $status'"
         " EXIT\n"
      << script;
  CommandResult ran = runClean("bash -x " + quoted(folder / "run.sh"));
  EXPECT_EQ(ran.status, 0) << ran.out;
}

// A rebuild reaches the screen with no other command.
TEST_F(InstalledKit, InstallWatchShowsEachRebuildInNotificationCenter) {
  fs::path build = makeAndBuild("plugin", "Live");
  fs::path bundle =
      build / "payload/Library/Application Support/Kestrelgate Pro/Plugins/Live.bundle";
  auto device = TemporaryDevice::installed();
  ASSERT_EQ(device.boot().status, 0) << device.log();
  fs::path output = base_ / "watch.txt";
  CommandResult started =
      runClean("KG_DEVICE_ROOT=" + quoted(device.root()) + " " + quoted(prefix_ / "bin/kgsim") +
               " install --watch " + quoted(bundle) + " > " + quoted(output) + " 2>&1 & echo $!");
  pid_t watcher = std::atoi(started.out.c_str());
  ASSERT_GT(watcher, 0) << started.out;
  // Ends with the test, however it ends.
  std::shared_ptr<void> stop(nullptr, [watcher](void*) { ::kill(watcher, SIGTERM); });
  auto shows = [&](const std::string& text) {
    for (int tries = 0; tries < 150; ++tries) {
      std::string screen = device.kgsim({"dump", "--text", "--on-screen"}).out;
      if (screen.find("label \"" + text + "\"") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  EXPECT_TRUE(shows("Hello from Live")) << device.log();
  CommandResult rebuilt = runClean("sed -i 's/Hello from Live/Live, rebuilt/' " +
                                   quoted(base_ / "Live/LivePlugin.cpp") + " && " +
                                   quoted(KG_CMAKE_COMMAND) + " --build " + quoted(build));
  ASSERT_EQ(rebuilt.status, 0) << rebuilt.out;
  EXPECT_TRUE(shows("Live, rebuilt")) << device.log();
}

}  // namespace
