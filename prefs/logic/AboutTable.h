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

}  // namespace kg::prefs
