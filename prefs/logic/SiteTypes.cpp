/*
 * Turns a site type word into a web page's title and address. The same word serves as the key into
 * the links' sites dictionary. The two handle pages take their titles from the links, the others
 * from a fixed table.
 */
#include "logic/SiteTypes.h"

#include <array>
#include <utility>

namespace kg::prefs {

namespace {

constexpr const char* kFallbackSite = "twitter";

// The site types whose titles are fixed texts.
constexpr std::array<std::pair<std::string_view, const char*>, 9> kFixedTitles = {{
    {"announcements", "Announcements"},
    {"depiction", "Cydia Depiction"},
    {"appsby", "Apps"},
    {"mobileaccount", "Mobile Account"},
    {"like", "Show Support!"},
    {"donate", "Thank You!"},
    {"helpwiththemes", "Themes Help"},
    {"featured", "Featured Themes"},
    {"more_plugins", "More Plugins"},
}};

std::string addressOf(std::string_view siteType, const ProgramLinks& links) {
  return plist::stringForKey(links.sites, siteType).value_or("");
}

}  // namespace

SitePage sitePage(std::string_view siteType, const ProgramLinks& links) {
  if (siteType == "twitter") return {links.makerHandle, addressOf(siteType, links)};
  if (siteType == "twitter2") return {links.productHandle, addressOf(siteType, links)};
  for (const auto& [type, title] : kFixedTitles) {
    if (type == siteType) return {title, addressOf(siteType, links)};
  }
  // A word outside the table lands here even when the sites dictionary has an entry for it. It
  // gets the address of "twitter" but not that word's title.
  return {"", addressOf(kFallbackSite, links)};
}

}  // namespace kg::prefs
