/*
 * Makes a uniquely named folder under the system's temporary directory, points the device root at
 * it and deletes it with the object.
 */
#pragma once
// A fresh device root for one test, made current and removed afterwards.
#include <KGFoundation/DevicePath.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

class TemporaryDeviceRoot {
 public:
  explicit TemporaryDeviceRoot(const std::string& prefix = "kgruntime") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    kg::device::setRoot(path_);
  }
  ~TemporaryDeviceRoot() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  void makeCurrent() const { kg::device::setRoot(path_); }

 private:
  std::filesystem::path path_;
};
