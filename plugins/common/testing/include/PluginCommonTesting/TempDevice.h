#pragma once
// A fresh device root in a temporary folder for the life of a test, with
// helpers to lay out settings and theme files on it.
#include <Foundation/NSFileManager.h>
#include <KGFoundation/DevicePath.h>
#include <KGFoundation/Plist.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kg::testing {

class TempDevice {
 public:
  TempDevice() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kgdevice-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    std::string error;
    EXPECT_TRUE(kg::device::makeDevice(root_, &error)) << error;
    kg::device::setRoot(root_);
  }
  ~TempDevice() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempDevice(const TempDevice&) = delete;
  TempDevice& operator=(const TempDevice&) = delete;

  const std::filesystem::path& root() const { return root_; }

  void setSetting(const char* key, plist::Value value) {
    ASSERT_TRUE(kg::shared::setSetting(key, std::move(value)));
  }

  // Writes a file (creating its folders) at a device path.
  void writeFile(const std::string& devicePath, std::string_view contents = "x") {
    auto host = kg::device::hostPath(devicePath);
    ASSERT_TRUE(host) << devicePath;
    std::filesystem::create_directories(host->parent_path());
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(contents.data()),
                                        contents.size());
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(devicePath, bytes));
  }

  // A small valid PNG (2 x 2 red) at a device path.
  void writePNG(const std::string& devicePath) {
    static const unsigned char kPNG[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
        0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
        0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x19, 0x60, 0x0c, 0x00, 0x47, 0xca, 0x07, 0xf9, 0x67, 0x59,
        0x6e, 0xb7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    writeFile(devicePath, std::string_view(reinterpret_cast<const char*>(kPNG), sizeof kPNG));
  }

  void makeFolder(const std::string& devicePath) {
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(devicePath, true, nullptr));
  }

  static std::string themePath(const std::string& rest) {
    return kg::shared::themesFolder() + rest;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace kg::testing
