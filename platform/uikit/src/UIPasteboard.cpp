/*
 * Keeps the general pasteboard's text in a file, so each read goes to disk and nothing is cached
 * here.
 */
#include <KGDeviceFiles/PlistFile.h>
#include <KGDeviceFiles/SafeFile.h>
#include <UIKit/UIPasteboard.h>

#include <filesystem>

std::shared_ptr<UIPasteboard> UIPasteboard::generalPasteboard() {
  static const auto general = std::make_shared<UIPasteboard>();
  return general;
}

// No value when the file cannot be read, which differs from an empty string.
std::optional<std::string> UIPasteboard::string() const {
  auto bytes = kg::readFileBytes(kGeneralPasteboardPath);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// The folder is made first, since the write needs it to exist.
bool UIPasteboard::setString(const std::string& text) {
  const std::string folder = std::filesystem::path(kGeneralPasteboardPath).parent_path().string();
  if (!kg::files::makeFolders(folder)) return false;
  return kg::writeFileAtomically(kGeneralPasteboardPath,
                                 {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}
