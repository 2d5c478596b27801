#pragma once
// A temporary device of a given model for the library's platform tests; the
// device frameworks of the build's payload are copied in on request.
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGTesting/TemporaryDevice.h>
#include <Shared/Settings.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace kg::testing {

class LibraryDevice : public TemporaryDevice {
 public:
  explicit LibraryDevice(const std::string& model = "iPhone3,1") {
    auto preset = kg::device::presetProfile(model);
    EXPECT_TRUE(preset) << model;
    if (preset) profile_ = *preset;
    EXPECT_TRUE(kg::device::writeProfile(profile_));
    EXPECT_TRUE(kg::device::writeState(kg::device::initialState(profile_)));
  }

  const kg::device::Profile& profile() const { return profile_; }

  // Copies a file of the build's payload to the same device path.
  void installFromPayload(const std::string& devicePath) const {
    const char* payload = std::getenv("KG_PAYLOAD_DIR");
    ASSERT_TRUE(payload);
    copyIntoDevice(std::filesystem::path(payload) / devicePath.substr(1), devicePath);
  }

  void setSetting(const char* key, plist::Value value) const {
    ASSERT_TRUE(kg::shared::setSetting(key, std::move(value)));
  }

  void changeState(const std::function<void(kg::device::State&)>& change) const {
    ASSERT_TRUE(kg::device::updateState(change));
  }

 private:
  kg::device::Profile profile_;
};

}  // namespace kg::testing
