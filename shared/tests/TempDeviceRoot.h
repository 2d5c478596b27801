#pragma once
// A fresh device root for one test, with the log captured.
#include <Foundation/NSLog.h>
#include <KGFoundation/DevicePath.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kg::testing {

class TempDeviceRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    // tmpfs lists a folder in an order tied to creation, which the listing-order cases need.
    std::filesystem::path base = "/dev/shm";
    if (access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "kg-device-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::string error;
    ASSERT_TRUE(kg::device::makeDevice(root_, &error)) << error;
    kg::device::setRoot(root_);
    kg::setLogObserver([this](std::string_view text) { log_.emplace_back(text); });
  }

  void TearDown() override {
    kg::setLogObserver({});
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path host(std::string_view devicePath) const {
    return root_ / std::filesystem::path(devicePath).relative_path();
  }

  std::filesystem::path root_;
  std::vector<std::string> log_;
};

}  // namespace kg::testing
