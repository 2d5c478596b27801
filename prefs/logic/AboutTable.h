#pragma once
// The about screen's list: six links with their images, and the footer
// with the running program's version.
#include <string>
#include <vector>

#include "logic/ProgramLinks.h"

namespace kg::prefs {

struct AboutRow {
  std::string text;
  std::string image;     // a resource of the program
  std::string siteType;  // what the row opens
  bool operator==(const AboutRow&) const = default;
};

std::vector<AboutRow> aboutRows(const ProgramLinks& links);
// "Kestrelgate Pro v<version> ", the rights notice and the web address, a line each.
std::string aboutFooter(const std::string& version, const ProgramLinks& links);

struct AboutButtonFrame {
  double x, y, width, height;
  bool operator==(const AboutButtonFrame&) const = default;
};
// The buttons under the list: `count` of them side by side in a band `width`
// wide, `side` points in from either end (where the list's rows begin), with
// the band's margin between them, above and below.
std::vector<AboutButtonFrame> aboutButtonFrames(double width, double side, int count);
// The band's height.
double aboutButtonsHeight();

}  // namespace kg::prefs
