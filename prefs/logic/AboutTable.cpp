#include "logic/AboutTable.h"

namespace kg::prefs {

std::vector<AboutRow> aboutRows(const ProgramLinks& links) {
  return {
      {"Follow " + links.makerHandle, "twitter.png", "twitter"},
      {"Follow " + links.productHandle, "twitter.png", "twitter2"},
      {"Announcements", "announce.png", "announcements"},
      {"Cydia Depiction", "cydia.png", "depiction"},
      {"Mobile Account", "accounts.png", "mobileaccount"},
      {"Apps by " + links.makerName, "appsby.png", "appsby"},
  };
}

std::string aboutFooter(const std::string& version, const ProgramLinks& links) {
  return "Kestrelgate Pro v" + version + " \n" + links.rightsNotice + "\n" + links.makerWebAddress;
}

}  // namespace kg::prefs
