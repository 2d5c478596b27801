#pragma once
// The looks of the themes that ship, in which every button plugin draws its
// button images, and their descriptions.
#include <KGArt/Glyphs.h>
#include <cairo.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kg::art {

// A button image is 60 x 56 points, drawn at scales 1 and 2.
inline constexpr double kButtonWidth = 60;
inline constexpr double kButtonHeight = 56;

enum class ButtonState { Plain, On, Off };

struct ThemeLook {
  std::string title;  // also the theme's folder name
  // theme.plist entries, in order.
  std::vector<std::pair<std::string, std::string>> description;
  std::function<void(cairo_t*, Glyph, ButtonState)> drawButton;
  std::function<void(cairo_t*, double width, double height)> drawPreviewBackdrop;
};

const std::vector<ThemeLook>& shippedThemes();

// One of a plugin's button images: its file name without ".png".
struct ButtonImage {
  std::string name;
  Glyph glyph;
  ButtonState state;
};

// Writes NAME.png and NAME@2x.png of every image into the plugin's folder of
// every shipped theme: themesFolder + title + "/" + pluginFolder + "/".
void writeThemeButtons(const std::filesystem::path& payloadRoot, const std::string& themesFolder,
                       const std::string& pluginFolder, std::span<const ButtonImage> images);

// A property list of string entries, as theme.plist files are written.
std::string plistText(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace kg::art
