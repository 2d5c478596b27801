#pragma once
// Where the home screen puts its icons, as plain geometry: the grid of each
// model's screen, its pages and the dock.
#include <UIKit/UIGeometry.h>

#include <string>
#include <vector>

namespace kg::springboard {

struct HomeGrid {
  int columns = 4;
  int rows = 4;
  double iconSize = 57;
  double labelSize = 11;
  CGSize cell{76, 88};
  CGPoint origin{8, 27};   // the first cell's top-left corner on each page
  double dockHeight = 92;  // at the screen's bottom
  double dockSlot = 76;    // the width each dock icon takes
  double dockInset = 10;   // from the dock's top to its icons
  double dotsY = 0;        // the page dots' centre line
  int perPage() const { return columns * rows; }
};

// The grid for a screen of that size: the phone's 4 by 4 of 57-point icons,
// the pad's 4 by 5 (5 by 4 across) of 72-point icons.
HomeGrid homeGrid(bool pad, CGSize screen);

// The programs the dock holds, in the phone's order, of those installed; at
// most four.
std::vector<std::string> dockIdentifiers(const std::vector<std::string>& installed);

// Pages needed for that many icons: at least one.
int pageCount(const HomeGrid& grid, int icons);
// The frame of the icon at that place (page-relative, the page at x 0).
CGRect iconFrame(const HomeGrid& grid, int index);
// The dock icon at `index` of `count`, spread evenly across the dock.
CGRect dockIconFrame(const HomeGrid& grid, CGSize screen, int index, int count);

}  // namespace kg::springboard
