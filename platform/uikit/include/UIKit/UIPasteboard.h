#pragma once
// The general pasteboard, kept per device in one file so that every program
// on the device and kgsim see the same text. Each access reads or replaces
// the whole file; the last writer wins.
#include <Foundation/NSObject.h>

#include <memory>
#include <optional>
#include <string>

class UIPasteboard : public NSObject {
 public:
  // The device file that holds the general pasteboard's text.
  static constexpr const char* kGeneralPasteboardPath =
      "/private/var/mobile/Library/Caches/com.apple.UIKit.pboard/general.txt";

  static std::shared_ptr<UIPasteboard> generalPasteboard();

  // Nothing when no text was copied (or the file cannot be read).
  std::optional<std::string> string() const;
  // False when the file could not be written; the old text then stays.
  bool setString(const std::string& text);
};
