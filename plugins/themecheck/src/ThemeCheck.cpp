#include <CommImages.h>
#include <KGPropertyList/Plist.h>
#include <LumisnapImages.h>
#include <PluginCommon/ThemeImageRule.h>
#include <PowerActions.h>
#include <ThemeCheck/ThemeCheck.h>

#include <array>
#include <fstream>
#include <iterator>
#include <set>

#include "PngSize.h"

namespace kg::themecheck {
namespace {

namespace fs = std::filesystem;

// The description's entries, all texts (the theme browser's reading).
constexpr std::array kDescriptionKeys = {"Theme", "Author", "Description", "Website", "Email"};

// Lumisnap loads each picture through the file-checking form of the rule;
// Power and Comm through the folder-checking form.
bool checksEachFile(const std::string& plugin) {
  return plugin == kg::lumisnap::kLumisnapThemeFolder;
}

std::string doubleScaleName(const std::string& name) {
  auto dot = name.rfind('.');
  return name.substr(0, dot) + "@2x" + name.substr(dot);
}

std::string sizeText(PixelSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The path the plugin would load the picture from with this theme chosen.
std::string loadedPath(const fs::path& theme, const ThemePicture& picture) {
  std::string themesFolder = theme.parent_path().string() + "/";
  std::string name = theme.filename().string();
  auto exists = [](const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
  };
  if (checksEachFile(picture.plugin)) {
    return kg::plugin::chooseThemeImageFile(themesFolder, name, picture.plugin, picture.name,
                                            exists);
  }
  return kg::plugin::themeImagePath(kg::plugin::chooseThemeFolder(themesFolder, name, exists),
                                    picture.plugin, picture.name);
}

// A picture's size against Default's: nothing when they agree or Default has none.
void compareSize(const fs::path& file, const fs::path& reference, const std::string& name,
                 const std::string& plugin, std::vector<Problem>& problems) {
  auto size = pngSize(file);
  if (!size) {
    problems.push_back({plugin, name + " is not a PNG picture: its button shows no picture"});
    return;
  }
  auto expected = pngSize(reference);
  if (expected && *size != *expected) {
    problems.push_back(
        {plugin, name + " is " + sizeText(*size) + " pixels; Default's is " + sizeText(*expected)});
  }
}

void checkPicture(const fs::path& theme, const fs::path& defaultTheme, const ThemePicture& picture,
                  std::vector<Problem>& problems) {
  fs::path own = theme / picture.plugin / picture.name;
  fs::path reference = defaultTheme / picture.plugin / picture.name;
  if (!fileExists(own.string())) {
    bool fallsBack = loadedPath(theme, picture) != own.string();
    problems.push_back({picture.plugin, picture.name + " is missing: " +
                                            (fallsBack ? "Default's picture is shown instead"
                                                       : "its button shows no picture")});
    return;
  }
  compareSize(own, reference, picture.name, picture.plugin, problems);
  std::string doubleName = doubleScaleName(picture.name);
  fs::path ownDouble = theme / picture.plugin / doubleName;
  fs::path referenceDouble = defaultTheme / picture.plugin / doubleName;
  if (fileExists(ownDouble.string())) {
    compareSize(ownDouble, referenceDouble, doubleName, picture.plugin, problems);
  } else {
    problems.push_back({picture.plugin, doubleName + " is missing: double-scale screens show " +
                                            picture.name + " enlarged"});
  }
}

const char* typeName(plist::Type type) {
  switch (type) {
    case plist::Type::Dictionary:
      return "a dictionary";
    case plist::Type::Array:
      return "an array";
    case plist::Type::String:
      return "a text";
    case plist::Type::Integer:
      return "an integer";
    case plist::Type::Real:
      return "a real number";
    case plist::Type::Boolean:
      return "a boolean";
    case plist::Type::Date:
      return "a date";
    case plist::Type::Data:
      return "data";
    case plist::Type::Uid:
      return "a UID";
  }
  return "something else";
}

void checkDescription(const fs::path& theme, std::vector<Problem>& problems) {
  const std::string place = "theme.plist";
  std::ifstream in(theme / place, std::ios::binary);
  if (!in) {
    problems.push_back({place, "there is none: the theme browser cannot choose this theme"});
    return;
  }
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto value = plist::parse(bytes);
  const plist::Dictionary* description = value ? value->asDictionary() : nullptr;
  if (!description) {
    problems.push_back({place,
                        "it is not a property-list dictionary: the theme browser reads "
                        "it as empty and cannot give the theme its title"});
    return;
  }
  for (const char* key : kDescriptionKeys) {
    auto it = description->find(key);
    if (it == description->end() || it->second.isString()) continue;
    problems.push_back({place, std::string("\"") + key + "\" is " + typeName(it->second.type()) +
                                   ", not a text: it counts as missing"});
  }
  // The browser stores the title, and the plugins look the folder up by it.
  auto title = plist::stringForKey(*description, "Theme");
  std::string folder = theme.filename().string();
  if (title && *title != folder) {
    problems.push_back({place, "\"Theme\" is \"" + *title + "\" but the folder is \"" + folder +
                                   "\": once chosen, the plugins find no such theme and show "
                                   "Default's pictures"});
  }
}

}  // namespace

const std::vector<ThemePicture>& themePictures() {
  static const std::vector<ThemePicture> pictures = [] {
    std::vector<ThemePicture> list;
    for (const auto& button : kg::power::kPowerButtons) {
      list.push_back({kg::power::kPowerThemeFolder, button.image});
    }
    for (const auto& toggle : kg::comm::kToggleImages) {
      list.push_back({kg::comm::kCommThemeFolder, toggle.on});
      list.push_back({kg::comm::kCommThemeFolder, toggle.off});
    }
    list.push_back({kg::comm::kCommThemeFolder, kg::comm::kPhoneImage});
    for (const char* name :
         {kg::lumisnap::kTorchImage, kg::lumisnap::kPhotoImage, kg::lumisnap::kVideoImage}) {
      list.push_back({kg::lumisnap::kLumisnapThemeFolder, name});
    }
    return list;
  }();
  return pictures;
}

std::vector<Problem> checkTheme(const fs::path& theme, const fs::path& defaultTheme) {
  std::vector<Problem> problems;
  for (const auto& picture : themePictures()) checkPicture(theme, defaultTheme, picture, problems);
  checkDescription(theme, problems);
  return problems;
}

}  // namespace kg::themecheck
