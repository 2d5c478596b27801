/*
 * Reads a theme folder's description and turns it into a row for the theme browser. The path
 * functions all build on themesFolderPath, and installedThemeRow uses them to find the description
 * and the preview picture. themeTexts fills in the shown lines, and backgroundColorHex later turns
 * the row's background into a color.
 */
#include "logic/ThemeDescription.h"

#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Paths.h>

namespace kg::prefs {
namespace {

// Leaves `into` alone when the entry is missing or not text, which is how the defaults in
// ThemeTexts survive.
void take(const plist::Dictionary& description, const char* key, std::string& into) {
  if (auto text = plist::stringForKey(description, key)) into = *text;
}

}  // namespace

ThemeTexts themeTexts(const plist::Dictionary& description) {
  ThemeTexts texts;
  take(description, "Theme", texts.title);
  take(description, "Author", texts.author);
  // Handled apart from take because the text gets two line breaks added, to match the ones the
  // default description already ends in.
  if (auto text = plist::stringForKey(description, "Description")) {
    texts.description = NSStringWithFormat("%@\n\n", *text);
  }
  take(description, "Website", texts.website);
  return texts;
}

std::string themesFolderPath() {
  return NSStringWithFormat(kg::shared::kPrefsThemesFolderFormat, kg::shared::kSupportFolder);
}

std::string themeFolderPath(std::string_view folderName) {
  return NSStringWithFormat("%@/%@", themesFolderPath(), folderName);
}

std::string themeDescriptionPath(std::string_view folderName) {
  return NSStringWithFormat("%@/%@/theme.plist", themesFolderPath(), folderName);
}

std::string themePreviewPath(std::string_view folderName) {
  return NSStringWithFormat("%@/%@/preview.png", themesFolderPath(), folderName);
}

InstalledThemeRow installedThemeRow(std::string_view folderName,
                                    const std::optional<std::string>& currentTheme) {
  auto& files = NSFileManager::defaultManager();
  InstalledThemeRow row;
  const std::string descriptionPath = themeDescriptionPath(folderName);
  // Whether the file exists is asked apart from reading it: a description without usable entries
  // shows the default texts but does not count as missing.
  row.hasDescription = files.fileExistsAtPath(descriptionPath);
  const plist::Dictionary description = plist::readDictionary(descriptionPath);
  row.texts = themeTexts(description);
  if (!row.hasDescription) row.background = RowBackground::MissingDescription;
  if (std::string preview = themePreviewPath(folderName); files.fileExistsAtPath(preview)) {
    row.previewPath = preview;
  }
  // Compared with the shown title, defaults included. A folder without a description is titled
  // "Untitled Theme", so it is marked as current when that is the stored title.
  if (currentTheme && row.texts.title == *currentTheme) row.background = RowBackground::Current;
  // An address without "@" is ignored, and the row then makes no offer to write to the author.
  if (auto email = plist::stringForKey(description, "Email");
      email && email->find('@') != std::string::npos) {
    row.email = *email;
  }
  return row;
}

std::optional<std::string> backgroundColorHex(RowBackground background) {
  switch (background) {
    case RowBackground::MissingDescription:
      return kMissingDescriptionColor;
    case RowBackground::Current:
      return kCurrentThemeColor;
    // There is no default label, so a compiler can warn here when a new background is added
    // without a color.
    case RowBackground::Normal:
      break;
  }
  return std::nullopt;
}

}  // namespace kg::prefs
