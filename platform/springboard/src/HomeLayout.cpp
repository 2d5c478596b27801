/*
 * Works out the home screen's geometry from the model and screen size, without keeping any state.
 * homeGrid chooses the measures, and the grid it returns is what the page count and both icon
 * frames are computed from. dockIdentifiers stands apart and decides which installed programs go
 * in the dock.
 */
#include "HomeLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kg::springboard {
namespace {

constexpr double kStatusBar = 20;
constexpr double kDotsHeight = 20;
// Phone, Mail, Safari and Music, as the phone's dock comes.
constexpr std::array<const char*, 4> kDock = {"com.apple.mobilephone", "com.apple.mobilemail",
                                              "com.apple.mobilesafari", "com.apple.mobileipod"};

}  // namespace

HomeGrid homeGrid(bool pad, CGSize screen) {
  HomeGrid g;
  if (pad) {
    const bool across = screen.width > screen.height;
    g.columns = across ? 5 : 4;
    g.rows = across ? 4 : 5;
    g.iconSize = 72;
    g.labelSize = 12;
    g.dockHeight = 116;
    g.dockSlot = 150;
    g.dockInset = 14;
    const double side = across ? 64 : 56;
    const double top = kStatusBar + (across ? 22 : 34);
    // Cells fill the space between the top margin and the page dots. On a 768 by 1024 pad that is
    // 54 to 888, giving cells of 164 by 166.
    const double bottom = screen.height - g.dockHeight - kDotsHeight;
    g.cell = {std::floor((screen.width - 2 * side) / g.columns),
              std::floor((bottom - top) / g.rows)};
    g.origin = {std::floor((screen.width - g.cell.width * g.columns) / 2), top};
  } else {
    g.origin = {std::floor((screen.width - g.cell.width * g.columns) / 2), kStatusBar + 7};
  }
  g.dotsY = screen.height - g.dockHeight - kDotsHeight / 2;
  return g;
}

// Walks kDock rather than the installed list, so the result keeps the dock's order whatever order
// the programs come in.
std::vector<std::string> dockIdentifiers(const std::vector<std::string>& installed) {
  std::vector<std::string> dock;
  for (const char* identifier : kDock) {
    if (std::find(installed.begin(), installed.end(), identifier) != installed.end()) {
      dock.emplace_back(identifier);
    }
  }
  return dock;
}

int pageCount(const HomeGrid& grid, int icons) {
  // Division rounded up: with 16 places a page, 17 icons give 32 / 16 = 2, and no icons give 0,
  // raised to 1.
  return std::max(1, (icons + grid.perPage() - 1) / grid.perPage());
}

CGRect iconFrame(const HomeGrid& grid, int index) {
  const int place = index % grid.perPage();
  const double x = grid.origin.x + (place % grid.columns) * grid.cell.width;
  const double y = grid.origin.y + (place / grid.columns) * grid.cell.height;
  return CGRectMake(std::round(x + (grid.cell.width - grid.iconSize) / 2), y, grid.iconSize,
                    grid.iconSize);
}

// The slots are centred as a group: four on a 320-point phone start at 8, so the first icon lies
// at 17.5, rounded to 18.
CGRect dockIconFrame(const HomeGrid& grid, CGSize screen, int index, int count) {
  const double left = (screen.width - grid.dockSlot * count) / 2;
  const double top = screen.height - grid.dockHeight + grid.dockInset;
  return CGRectMake(std::round(left + grid.dockSlot * index + (grid.dockSlot - grid.iconSize) / 2),
                    top, grid.iconSize, grid.iconSize);
}

}  // namespace kg::springboard
