#pragma once
// What a theme folder gives the button plugins, judged by the rule they load
// their pictures with: pictures it lacks, pictures whose size is not
// Default's, missing double-scale pictures and theme.plist entries that are
// not texts. Host folders; nothing of a device.
#include <filesystem>
#include <string>
#include <vector>

namespace kg::themecheck {

// A picture a plugin can ask for, in its theme folder.
struct ThemePicture {
  std::string plugin;  // "Power", "Comm", "Lumisnap"
  std::string name;    // "lock.png"
};

// Every picture the button plugins can ask for, plugin by plugin.
const std::vector<ThemePicture>& themePictures();

struct Problem {
  std::string place;  // a plugin's folder, or "theme.plist"
  std::string text;   // one sentence
  bool operator==(const Problem&) const = default;
};

// In the order of themePictures(), then the description's problems.
std::vector<Problem> checkTheme(const std::filesystem::path& theme,
                                const std::filesystem::path& defaultTheme);

}  // namespace kg::themecheck
