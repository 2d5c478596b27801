// The Power page on a simulated device: real SpringBoard, assistant and
// widget processes driven through kgsim.
#include <KGDevice/State.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGSpringBoard/SafeModeMarker.h>
#include <KGTesting/DumpedView.h>
#include <KGTesting/TemporaryDevice.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

using kg::testing::DumpedView;
using kg::testing::Json;

namespace {

// A SpringBoard started after the one whose process and start count are given.
kg::testing::Condition springBoardRestartedSince(double pid, double starts) {
  return kg::testing::plistContent(
      kg::device::kStatePath, "with a new SpringBoard", [=](const plist::Value& state) {
        const auto* fields = state.asDictionary();
        if (!fields) return false;
        auto newPid = plist::integerForKey(*fields, "SpringBoardPID");
        return newPid != 0 && newPid != pid &&
               plist::integerForKey(*fields, "SpringBoardStartCount") > starts;
      });
}

class PowerEndToEnd : public ::testing::Test {
 protected:
  std::filesystem::path host(const std::string& devicePath) {
    auto path = kg::files::hostPath(device.root(), devicePath);
    if (!path) throw std::runtime_error("no host path for " + devicePath);
    return *path;
  }
  bool existsOnDevice(const std::string& devicePath) {
    std::error_code ec;
    return std::filesystem::exists(host(devicePath), ec);
  }

  // Boots, lets the assistant write its files, shows only the Power page and
  // opens Notification Center.
  void bootWithPowerPage(bool confirmationDialog) {
    auto booted = device.kgsim({"boot"});
    ASSERT_EQ(booted.status, 0) << booted.err;
    ASSERT_TRUE(kg::testing::allOf({kg::testing::fileExists(kg::shared::kMainSettingsPath),
                                    kg::testing::fileExists(kg::shared::kEnabledListPath)})
                    .holds(device));
    ASSERT_TRUE(plist::writeHostFile(host(kg::shared::kEnabledListPath),
                                     plist::Value(plist::Array{"Power"})));
    ASSERT_TRUE(plist::writeHostFile(host(kg::shared::kOrderTablePath),
                                     plist::Value(plist::Dictionary{{"Power", 0}})));
    auto set = device.kgsim({"plist", "set", kg::shared::kMainSettingsPath,
                             kg::shared::kKestrelgateConfirmationDialog, "bool",
                             confirmationDialog ? "true" : "false"});
    ASSERT_EQ(set.status, 0) << set.err;
    auto opened = device.kgsim({"nc", "open"});
    ASSERT_EQ(opened.status, 0) << opened.err;
  }

  Json state() {
    return *kg::testing::parseJson(device.kgsim({"state", "--json"}).out).get("state");
  }

  void refreshDump() {
    auto dumped = device.kgsim({"dump"});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    tree = kg::testing::parseJson(dumped.out);
  }

  std::vector<DumpedView> find(const std::function<bool(const Json&)>& match) {
    return kg::testing::findViews(DumpedView{&tree, 0, 0}, match);
  }

  std::optional<DumpedView> powerButton(int tag) {
    auto pages = find([](const Json& v) { return v.text("class") == "PowerPlugin"; });
    if (pages.size() != 1) return std::nullopt;
    auto buttons = kg::testing::findViews(pages[0], [&](const Json& v) {
      return v.text("class") == "UIButton" && v.number("tag", -1) == tag;
    });
    if (buttons.size() != 1) return std::nullopt;
    return buttons[0];
  }

  std::vector<DumpedView> visibleSheets() {
    return find(
        [](const Json& v) { return v.text("class") == "UIActionSheet" && v.flag("visible"); });
  }

  std::optional<DumpedView> sheetButton(const DumpedView& sheet, const std::string& title) {
    auto buttons = kg::testing::findViews(sheet, [&](const Json& v) {
      return v.text("class") == "UIButton" && v.text("title") == title;
    });
    if (buttons.size() != 1) return std::nullopt;
    return buttons[0];
  }

  void tap(const DumpedView& view) {
    auto tapped =
        device.kgsim({"tap", std::to_string(view.centerX()), std::to_string(view.centerY())});
    ASSERT_EQ(tapped.status, 0) << tapped.err;
  }

  void tapPowerButton(int tag) {
    refreshDump();
    auto button = powerButton(tag);
    ASSERT_TRUE(button) << "no Power button with tag " << tag;
    tap(*button);
  }

  // Accepts or dismisses the one visible sheet by its button's title.
  void answerSheet(const std::string& title) {
    refreshDump();
    auto sheets = visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    auto button = sheetButton(sheets[0], title);
    ASSERT_TRUE(button) << "no sheet button " << title;
    tap(*button);
  }

  kg::testing::TemporaryDevice device = kg::testing::TemporaryDevice::installed();
  Json tree;
};

}  // namespace

TEST_F(PowerEndToEnd, LockAsksDismissKeepsUnlockedDestructiveLocks) {
  bootWithPowerPage(true);
  // The image-only button, by the name a person gives it.
  auto byName = device.kgsim({"tap-text", "Lock"});
  ASSERT_EQ(byName.status, 0) << byName.err;
  refreshDump();
  auto sheets = visibleSheets();
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].json->text("title"), "Lock");
  EXPECT_EQ(sheets[0].json->texts("buttonTitles"),
            (std::vector<std::string>{"Lock iPhone", "Dismiss"}));
  EXPECT_EQ(sheets[0].json->number("destructiveButtonIndex"), 0);
  EXPECT_EQ(sheets[0].json->number("cancelButtonIndex"), 1);
  EXPECT_EQ(sheets[0].json->number("style"), 2);

  answerSheet("Dismiss");
  refreshDump();
  EXPECT_TRUE(visibleSheets().empty());
  EXPECT_FALSE(state().flag("locked"));

  tapPowerButton(0);
  auto beneath = device.kgsim({"tap-text", "Reboot"});
  EXPECT_EQ(beneath.status, 1);
  EXPECT_EQ(beneath.err,
            "kgsim: \"Reboot\" lies under the sheet \"Lock\", and only it takes touches.\n");
  auto title = device.kgsim({"tap-text", "Lock"});
  EXPECT_EQ(title.status, 1);
  EXPECT_EQ(title.err, "kgsim: \"Lock\" is text of the sheet \"Lock\", not one of its buttons.\n");
  answerSheet("Lock iPhone");
  EXPECT_TRUE(device.waitFor(kg::testing::stateField("Locked", true)));
}

TEST_F(PowerEndToEnd, ConfirmationOffTurnsTheDeviceOffAtOnce) {
  bootWithPowerPage(false);
  tapPowerButton(4);
  EXPECT_TRUE(device.waitFor(kg::testing::stateField("PoweredOn", false)));
}

TEST_F(PowerEndToEnd, SafeModeRestartsSpringBoardWithoutTheAssistant) {
  bootWithPowerPage(true);
  auto before = state();
  EXPECT_FALSE(before.flag("safeMode"));
  tapPowerButton(2);
  answerSheet("Enter Safe Mode");
  ASSERT_TRUE(device.waitFor(springBoardRestartedSince(before.number("springBoardPid"),
                                                       before.number("springBoardStartCount"))));
  auto after = state();
  EXPECT_TRUE(after.flag("safeMode"));
  // The loader found the marker at the new start, removed it and loaded nothing.
  EXPECT_FALSE(existsOnDevice(kg::springboard::kSafeModeMarkerPath));
  auto log = device.log();
  auto restart = log.rfind("safe mode marker found");
  ASSERT_NE(restart, std::string::npos) << log;
  EXPECT_EQ(log.find("MS:Notice: Loading:", restart), std::string::npos) << log;
}

TEST_F(PowerEndToEnd, RespringStartsANewSpringBoard) {
  bootWithPowerPage(false);
  auto before = state();
  tapPowerButton(1);
  ASSERT_TRUE(device.waitFor(springBoardRestartedSince(before.number("springBoardPid"),
                                                       before.number("springBoardStartCount"))));
  EXPECT_FALSE(state().flag("safeMode"));
  EXPECT_TRUE(state().flag("poweredOn"));
}

TEST_F(PowerEndToEnd, PicturesComeFromTheCurrentThemeEachTimeThePageIsMade) {
  bootWithPowerPage(false);
  auto lockPicture = [&] {
    refreshDump();
    auto button = powerButton(0);
    const Json* image = button ? button->json->get("image") : nullptr;
    return image ? image->text("path") : std::string("(none)");
  };
  auto showTheme = [&](const std::string& theme) {
    ASSERT_EQ(device
                  .kgsim({"plist", "set", kg::shared::kMainSettingsPath,
                          kg::shared::kKestrelgateCurrentTheme, "string", theme})
                  .status,
              0);
    ASSERT_EQ(device.kgsim({"nc", "close"}).status, 0);
    ASSERT_EQ(device.kgsim({"nc", "open"}).status, 0);
  };
  const std::string themes = kg::shared::themesFolder();
  EXPECT_TRUE(lockPicture().starts_with(themes + "Default/Power/lock")) << lockPicture();
  showTheme("Frost");
  EXPECT_TRUE(lockPicture().starts_with(themes + "Frost/Power/lock")) << lockPicture();
  showTheme("../Themes/Frost");
  EXPECT_TRUE(lockPicture().starts_with(themes + "Default/Power/lock")) << lockPicture();
}
