#pragma once
// A fresh device root in a temporary folder, made current for the test.
#include <KGFoundation/DevicePath.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace kg::test {

class TempDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kgfoundation.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    root_ = base_ / "device";
    std::string error;
    ASSERT_TRUE(device::makeDevice(root_, &error)) << error;
    device::setRoot(root_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(base_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(base_, ec);
  }

  // The host path of a device path in this device.
  std::filesystem::path host(const std::string& devicePath) const {
    return root_ / devicePath.substr(1);
  }

  std::filesystem::path base_;
  std::filesystem::path root_;
};

}  // namespace kg::test
