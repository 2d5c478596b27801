#include "logic/AboutTable.h"

#include <algorithm>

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

namespace {
constexpr double kButtonHeight = 40;
constexpr double kMargin = 10;
}  // namespace

std::vector<AboutButtonFrame> aboutButtonFrames(double width, double side, int count) {
  std::vector<AboutButtonFrame> frames;
  if (count <= 0) return frames;
  const double each = std::max(0.0, (width - 2 * side - kMargin * (count - 1)) / count);
  for (int i = 0; i < count; ++i) {
    frames.push_back({side + i * (each + kMargin), kMargin, each, kButtonHeight});
  }
  return frames;
}

double aboutButtonsHeight() {
  return kButtonHeight + 2 * kMargin;
}

}  // namespace kg::prefs
