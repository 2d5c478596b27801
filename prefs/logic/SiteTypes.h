#pragma once
// The web page screen's site types: each word's screen title and page.
#include <string>
#include <string_view>

#include "logic/ProgramLinks.h"

namespace kg::prefs {

struct SitePage {
  std::string title;
  std::string address;
  bool operator==(const SitePage&) const = default;
};

// Words are compared exactly; any other word shows the maker's social page
// without a title.
SitePage sitePage(std::string_view siteType, const ProgramLinks& links);

}  // namespace kg::prefs
