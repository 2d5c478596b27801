#include "PrefsOnDevice.h"

#include <Foundation/NSRunLoop.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/KeptSnapshot.h>
#include <Shared/Paths.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace kg::prefs::testing {

namespace {

// Between looks at a screen that is still changing.
constexpr std::chrono::milliseconds kMaxPause{100};

}  // namespace

void PrefsOnDevice::boot(const std::string& model,
                         const std::function<void(kg::testing::TemporaryDevice&)>& beforeBoot) {
  device.emplace(kg::testing::TemporaryDevice::installed(model));
  if (beforeBoot) beforeBoot(*device);
  auto booted = device->boot({"--virtual-clock"});
  ASSERT_EQ(booted.status, 0) << booted.err;
  ASSERT_TRUE(device->waitFor(kg::testing::allOf(
      {kg::testing::fileExists(kg::shared::kMainSettingsPath),
       kg::testing::fileExists(kg::shared::kEnabledListPath),
       kg::testing::plistContent(
           kg::shared::kMainSettingsPath, "kProVersion recorded", [](const plist::Value& v) {
             return v.asDictionary() && plist::valueForKey(*v.asDictionary(), "kProVersion");
           })})));
}

kg::testing::CommandResult PrefsOnDevice::run(const std::vector<std::string>& words) {
  auto result = device->kgsim(words);
  EXPECT_EQ(result.status, 0) << "kgsim " << (words.empty() ? "" : words[0]) << ": " << result.err;
  return result;
}

void PrefsOnDevice::launch() {
  run({"launch", kPrefsIdentifier});
}

void PrefsOnDevice::home() {
  run({"home"});
}

void PrefsOnDevice::quit() {
  run({"quit", kPrefsIdentifier});
}

void PrefsOnDevice::tapRow(int section, int row) {
  run({"tap-row", std::to_string(section), std::to_string(row)});
}

void PrefsOnDevice::tapText(const std::string& text) {
  run({"tap-text", text});
}

void PrefsOnDevice::toggle(const std::string& rowText) {
  run({"toggle", rowText});
}

void PrefsOnDevice::back() {
  run({"back"});
}

void PrefsOnDevice::advance(double seconds) {
  run({"advance", std::to_string(seconds)});
}

std::string PrefsOnDevice::screenText() {
  return run({"dump", "--text"}).out;
}

::testing::AssertionResult PrefsOnDevice::waitUntil(const std::string& description,
                                                    const std::function<bool()>& holds) {
  const auto end = std::chrono::steady_clock::now() + kg::testing::kWaitBound;
  for (auto pause = std::chrono::milliseconds(5);; pause = std::min(pause * 2, kMaxPause)) {
    if (holds()) return ::testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() > end) break;
    std::this_thread::sleep_for(pause);
  }
  return ::testing::AssertionFailure()
         << "waited " << kg::testing::kWaitBound.count() << " ms for " << description;
}

::testing::AssertionResult PrefsOnDevice::waitForScreenText(const std::string& fragment) {
  std::string text;
  auto shown = waitUntil("the screen to show " + fragment, [&] {
    text = device->kgsim({"dump", "--text"}).out;
    return text.find(fragment) != std::string::npos;
  });
  if (!shown) shown << "; it shows\n" << text;
  return shown;
}

Json PrefsOnDevice::dump() {
  return kg::testing::parseJson(run({"dump"}).out);
}

std::vector<DumpedView> PrefsOnDevice::views(const Json& tree,
                                             const std::function<bool(const Json&)>& match) {
  return kg::testing::findViews(DumpedView{&tree, 0, 0}, match);
}

std::vector<DumpedView> PrefsOnDevice::viewsOfClass(const Json& tree,
                                                    const std::string& className) {
  return views(tree, [&](const Json& v) { return v.text("class") == className; });
}

std::optional<DumpedView> PrefsOnDevice::visibleAlert(const Json& tree) {
  auto alerts = views(
      tree, [](const Json& v) { return v.text("class") == "UIAlertView" && v.flag("visible"); });
  if (alerts.empty()) return std::nullopt;
  return alerts.front();
}

std::filesystem::path PrefsOnDevice::snapshot(const std::string& name) {
  auto file = device->outside() / (name + ".png");
  run({"snapshot", file.string()});
  kg::testing::keepSnapshot(file);
  return file;
}

plist::Dictionary PrefsOnDevice::mainSettings() {
  auto file = plistAt(kg::shared::kMainSettingsPath);
  const plist::Dictionary* settings = file ? file->asDictionary() : nullptr;
  return settings ? *settings : plist::Dictionary{};
}

plist::Value PrefsOnDevice::setting(const std::string& key) {
  auto settings = mainSettings();
  const plist::Value* value = plist::valueForKey(settings, key);
  return value ? *value : plist::Value();
}

void PrefsOnDevice::setSetting(const std::string& key, const std::string& type,
                               const std::string& value) {
  run({"plist", "set", kg::shared::kMainSettingsPath, key, type, value});
}

void PrefsOnDevice::removeSetting(const std::string& key) {
  run({"plist", "delete", kg::shared::kMainSettingsPath, key});
}

std::optional<plist::Value> PrefsOnDevice::plistAt(const std::string& devicePath) {
  return plist::readHostFile(device->host(devicePath));
}

DarwinCounter::DarwinCounter(const std::vector<std::string>& names) {
  for (const auto& name : names) {
    counts_[name] = 0;
    CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), this, deliver,
                                    name.c_str(), nullptr,
                                    CFNotificationSuspensionBehaviorDeliverImmediately);
  }
}

DarwinCounter::~DarwinCounter() {
  CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(), this);
}

void DarwinCounter::deliver(CFNotificationCenterRef, void* observer, const char* name, const void*,
                            const void*) {
  auto* counter = static_cast<DarwinCounter*>(observer);
  auto found = counter->counts_.find(name);
  if (found != counter->counts_.end()) ++found->second;
}

bool DarwinCounter::waitFor(const std::string& name, int count, double seconds) {
  return NSRunLoop::mainRunLoop().runUntil([&] { return counts_[name] >= count; }, seconds);
}

int DarwinCounter::received(const std::string& name) {
  NSRunLoop::mainRunLoop().runUntil([] { return false; }, 0);
  return counts_[name];
}

void DarwinCounter::reset() {
  NSRunLoop::mainRunLoop().runUntil([] { return false; }, 0);
  for (auto& entry : counts_) entry.second = 0;
}

}  // namespace kg::prefs::testing
