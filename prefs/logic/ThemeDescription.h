#pragma once
// Installed themes as the theme browser shows them: a folder of the Themes
// folder, described by its "theme.plist" (every entry optional, all texts),
// shown with a default for each missing entry.
#include <KGPropertyList/Plist.h>

#include <optional>
#include <string>
#include <string_view>

namespace kg::prefs {

inline constexpr const char* kUntitledTheme = "Untitled Theme";
inline constexpr const char* kUnknownAuthor = "Unknown Author";
inline constexpr const char* kNoDescription = "No description given.\n\n";
inline constexpr const char* kNoWebsite = "No Website / Copyright Info.";
// Stored as the current theme when a chosen theme's description has no title.
inline constexpr const char* kThemeErrorTitle = "Theme Error!";

// Row backgrounds, for colorWithHexString:.
inline constexpr const char* kMissingDescriptionColor = "ffd2d2";
inline constexpr const char* kCurrentThemeColor = "d2fed1";

// The four shown lines; the description carries its two line breaks.
struct ThemeTexts {
  std::string title = kUntitledTheme;
  std::string author = kUnknownAuthor;
  std::string description = kNoDescription;
  std::string website = kNoWebsite;
  bool operator==(const ThemeTexts&) const = default;
};

// An entry that is not text counts as missing.
ThemeTexts themeTexts(const plist::Dictionary& description);

// Device paths, in the settings program's form ("%@/Themes", no trailing "/").
std::string themesFolderPath();
std::string themeFolderPath(std::string_view folderName);
std::string themeDescriptionPath(std::string_view folderName);
std::string themePreviewPath(std::string_view folderName);

enum class RowBackground { Normal, MissingDescription, Current };

struct InstalledThemeRow {
  ThemeTexts texts;
  bool hasDescription = false;
  // Empty when the folder has no "preview.png": the program's own picture.
  std::string previewPath;
  RowBackground background = RowBackground::Normal;
  // The author's address when the row offers to write to them.
  std::optional<std::string> email;
};

// The row of the folder, read now; `currentTheme` is the stored title. The
// current-theme test comes last and so wins over a missing description.
InstalledThemeRow installedThemeRow(std::string_view folderName,
                                    const std::optional<std::string>& currentTheme);

// Nothing for the normal background.
std::optional<std::string> backgroundColorHex(RowBackground background);

}  // namespace kg::prefs
