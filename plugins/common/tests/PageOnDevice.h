#pragma once
// A button plugin's page on a simulated device booted on its virtual clock,
// driven through kgsim: only that plugin's page is shown, and its views are
// found in the view dump by class and tag.
#include <KGDevice/State.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/DumpedView.h>
#include <KGTesting/KeptSnapshot.h>
#include <KGTesting/TemporaryDevice.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kg::plugin::testing {

using kg::testing::DumpedView;
using kg::testing::Json;

class PageOnDevice : public ::testing::Test {
 protected:
  PageOnDevice(std::string pluginName, std::string pageClass)
      : pluginName_(std::move(pluginName)), pageClass_(std::move(pageClass)) {}

  // Makes the device of `model`, changes its profile as `profileFields` say
  // (key, then value, as `kgsim plist set` takes them), boots it, shows only
  // this plugin's page and opens Notification Center.
  void boot(const std::string& model, bool confirmationDialog,
            const std::vector<std::vector<std::string>>& profileFields = {}) {
    device.emplace(kg::testing::TemporaryDevice::installed(model));
    for (const auto& field : profileFields) {
      std::vector<std::string> words{"plist", "set", kg::device::kProfilePath};
      words.insert(words.end(), field.begin(), field.end());
      run(words);
    }
    auto booted = device->boot({"--virtual-clock"});
    ASSERT_EQ(booted.status, 0) << booted.err;
    ASSERT_TRUE(device->waitFor(
        kg::testing::allOf({kg::testing::fileExists(kg::shared::kMainSettingsPath),
                            kg::testing::fileExists(kg::shared::kEnabledListPath)})));
    ASSERT_TRUE(plist::writeHostFile(device->host(kg::shared::kEnabledListPath),
                                     plist::Value(plist::Array{pluginName_})));
    ASSERT_TRUE(plist::writeHostFile(device->host(kg::shared::kOrderTablePath),
                                     plist::Value(plist::Dictionary{{pluginName_, 0}})));
    setSetting(kg::shared::kKestrelgateConfirmationDialog, "bool",
               confirmationDialog ? "true" : "false");
    run({"nc", "open"});
  }

  void run(const std::vector<std::string>& words) {
    auto result = device->kgsim(words);
    ASSERT_EQ(result.status, 0) << result.err;
  }

  void setSetting(const std::string& key, const std::string& type, const std::string& value) {
    run({"plist", "set", kg::shared::kMainSettingsPath, key, type, value});
  }

  void advance(double seconds) { run({"advance", std::to_string(seconds)}); }

  Json state() {
    return *kg::testing::parseJson(device->kgsim({"state", "--json"}).out).get("state");
  }

  void refreshDump() {
    auto dumped = device->kgsim({"dump"});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    tree = kg::testing::parseJson(dumped.out);
  }

  template <class Match>
  std::vector<DumpedView> find(const Match& match) {
    return kg::testing::findViews(DumpedView{&tree, 0, 0}, match);
  }

  // The page's button with `tag` in a fresh dump.
  std::optional<DumpedView> button(int tag) {
    refreshDump();
    auto pages = find([&](const Json& v) { return v.text("class") == pageClass_; });
    if (pages.size() != 1) return std::nullopt;
    auto buttons = kg::testing::findViews(pages[0], [&](const Json& v) {
      return v.text("class") == "UIButton" && v.number("tag", -1) == tag;
    });
    if (buttons.size() != 1) return std::nullopt;
    return buttons[0];
  }

  // The file name of the button's picture as the page names it (without the
  // "@2x" of the file loaded on a retina screen), or "(none)".
  std::string picture(int tag) {
    auto found = button(tag);
    const Json* image = found ? found->json->get("image") : nullptr;
    if (!image || image->text("path").empty()) return "(none)";
    std::string name = std::filesystem::path(image->text("path")).filename().string();
    if (auto at = name.find("@2x."); at != std::string::npos) name.erase(at, 3);
    return name;
  }

  bool enabled(int tag) {
    auto found = button(tag);
    return found && found->json->flag("enabled");
  }

  void tap(const DumpedView& view) {
    run({"tap", std::to_string(view.centerX()), std::to_string(view.centerY())});
  }

  void tapButton(int tag) {
    auto found = button(tag);
    ASSERT_TRUE(found) << "no button with tag " << tag;
    tap(*found);
  }

  std::vector<DumpedView> visibleSheets() {
    refreshDump();
    return find(
        [](const Json& v) { return v.text("class") == "UIActionSheet" && v.flag("visible"); });
  }

  // Accepts or dismisses the one visible sheet by its button's title.
  void answerSheet(const std::string& title) {
    auto sheets = visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    auto buttons = kg::testing::findViews(sheets[0], [&](const Json& v) {
      return v.text("class") == "UIButton" && v.text("title") == title;
    });
    ASSERT_EQ(buttons.size(), 1u) << "no sheet button " << title;
    tap(buttons[0]);
  }

  // A snapshot of the screen in the theme named, after the page is made
  // again; kept in $KG_KEEP_SNAPSHOTS as NAME.png when that is set.
  std::filesystem::path snapshotInTheme(const std::string& theme, const std::string& name) {
    setSetting(kg::shared::kKestrelgateCurrentTheme, "string", theme);
    run({"nc", "close"});
    run({"nc", "open"});
    auto file = device->outside() / (name + ".png");
    run({"snapshot", file.string()});
    kg::testing::keepSnapshot(file);
    return file;
  }

  static std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::optional<kg::testing::TemporaryDevice> device;
  Json tree;

 private:
  std::string pluginName_, pageClass_;
};

}  // namespace kg::plugin::testing
