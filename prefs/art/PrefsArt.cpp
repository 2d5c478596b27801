// The settings program's own images, and the description and preview of
// each shipped theme that its theme browser shows.
#include <KGArt/Canvas.h>
#include <KGArt/Generator.h>
#include <KGArt/Icons.h>
#include <KGArt/Payload.h>
#include <KGArt/ThemeLooks.h>
#include <Shared/Paths.h>

#include <string>

namespace kg::art {
namespace {

struct NamedIcon {
  const char* name;
  Icon icon;
};

// A home screen: wallpaper, rows of faint app tiles and a dock.
void drawHomeScreen(cairo_t* cr, double w, double h) {
  cairo_pattern_t* wall = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(wall, 0, 0.09, 0.16, 0.3);
  cairo_pattern_add_color_stop_rgb(wall, 0.55, 0.2, 0.12, 0.32);
  cairo_pattern_add_color_stop_rgb(wall, 1, 0.05, 0.05, 0.12);
  cairo_set_source(cr, wall);
  cairo_paint(cr);
  cairo_pattern_destroy(wall);
  const double dockHeight = w > h ? 70 : 90;
  const int columns = w > h ? 6 : 4;
  const double tile = 57, gapX = (w - columns * tile) / (columns + 1);
  const int rows = static_cast<int>((h - dockHeight - 150) / 88) + 1;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      roundedRect(cr, gapX + col * (tile + gapX), 150 + row * 88, tile, tile, 12);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
      cairo_fill(cr);
    }
  }
  cairo_rectangle(cr, 0, h - dockHeight, w, dockHeight);
  verticalGradient(cr, h - dockHeight, h, 1, 1, 1, 0.16, 1, 1, 1, 0.05);
  cairo_fill(cr);
}

void drawBattery(cairo_t* cr) {
  // 123 x 60: a battery at 80 percent with its charge written beside it.
  roundedRect(cr, 4, 12, 64, 36, 6);
  cairo_set_source_rgb(cr, 0.92, 0.93, 0.95);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  roundedRect(cr, 68, 22, 6, 16, 2);
  cairo_fill(cr);
  roundedRect(cr, 9, 17, 54 * 0.8, 26, 3);
  verticalGradient(cr, 17, 43, 0.55, 0.95, 0.45, 1, 0.2, 0.7, 0.2, 1);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  drawText(cr, "80%", 76, 19, 46, 15, true);
}

void writeProgramImages(const std::filesystem::path& root) {
  const std::string app = "/Applications/KestrelgatePrefs.app/";
  {
    // Same size as a theme's preview.
    Canvas canvas(196, 72, 1);
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 0.5, 0.5, 195, 71, 6);
    verticalGradient(cr, 0, 72, 0.9, 0.9, 0.91, 1, 0.78, 0.78, 0.8, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.62);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.47);
    drawText(cr, "No Preview", 0, 26, 196, 15, true);
    emit(root, app + "nopreview.png", canvas);
  }
  {
    // Falls below the navigation bar; wide enough for landscape.
    Canvas canvas(480, 8, 1);
    cairo_rectangle(canvas.cr(), 0, 0, 480, 8);
    verticalGradient(canvas.cr(), 0, 8, 0, 0, 0, 0.45, 0, 0, 0, 0);
    cairo_fill(canvas.cr());
    emit(root, app + "shadow.png", canvas);
  }
  const NamedIcon rows[] = {
      {"twitter", {Glyph::Bird, {0.45, 0.8, 1.0}, {0.1, 0.55, 0.9}}},
      {"announce", {Glyph::Megaphone, {1.0, 0.6, 0.3}, {0.85, 0.3, 0.05}}},
      {"cydia", {Glyph::Package, {0.75, 0.55, 0.35}, {0.45, 0.28, 0.12}}},
      {"accounts", {Glyph::Person, {0.6, 0.65, 0.72}, {0.3, 0.34, 0.42}}},
      {"appsby", {Glyph::AppGrid, {0.6, 0.45, 0.95}, {0.3, 0.15, 0.7}}},
  };
  for (const NamedIcon& row : rows) {
    Canvas canvas(29, 29, 1);
    drawIcon(canvas.cr(), 29, row.icon);
    emit(root, app + row.name + ".png", canvas);
  }
  {
    Canvas canvas(320, 480, 1);
    drawHomeScreen(canvas.cr(), 320, 480);
    emit(root, app + "Default.png", canvas);
  }
  {
    Canvas canvas(480, 320, 1);
    drawHomeScreen(canvas.cr(), 480, 320);
    emit(root, app + "Dummy_Landscape.png", canvas);
  }
  {
    Canvas canvas(123, 60, 1);
    drawBattery(canvas.cr());
    emit(root, app + "Battery_Dummy.png", canvas);
  }
  // Its icon on the home screen.
  const Icon icon{Glyph::AppGrid, {0.55, 0.6, 0.7}, {0.22, 0.26, 0.34}};
  emitBothScales(root, app + "icon", 57, 57, [&](cairo_t* cr) { drawIcon(cr, 57, icon); });
}

void writeThemePreview(const std::filesystem::path& root, const ThemeLook& theme) {
  // Three of the theme's buttons on its backdrop, as the browser's row shows it.
  const double w = 196, h = 72;
  Canvas canvas(w, h, 1);
  cairo_t* cr = canvas.cr();
  theme.drawPreviewBackdrop(cr, w, h);
  const std::pair<Glyph, ButtonState> shown[] = {{Glyph::Lock, ButtonState::Plain},
                                                 {Glyph::WiFi, ButtonState::On},
                                                 {Glyph::Bluetooth, ButtonState::Off}};
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 8 + i * 60, 8);
    theme.drawButton(cr, shown[i].first, shown[i].second);
    cairo_restore(cr);
  }
  emit(root, kg::shared::themesFolder() + theme.title + "/preview.png", canvas);
}

}  // namespace
}  // namespace kg::art

int main(int argc, char** argv) {
  return kg::art::runGenerator(argc, argv, [](const kg::art::GeneratorRun& run) {
    kg::art::writeProgramImages(run.payloadRoot);
    for (const auto& theme : kg::art::shippedThemes()) {
      kg::art::writeIfChanged(
          kg::art::payloadPath(run.payloadRoot,
                               kg::shared::themesFolder() + theme.title + "/theme.plist"),
          kg::art::plistText(theme.description));
      kg::art::writeThemePreview(run.payloadRoot, theme);
    }
  });
}
