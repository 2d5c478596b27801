#pragma once
// The bundle entry panel's rules apart from its alert: when "OK" may be
// pressed, and what an answer gives.
#include <optional>
#include <string>

namespace kg::prefs {

inline constexpr int kAppBundleCancelIndex = 0;
inline constexpr int kAppBundleOkIndex = 1;

// Both fields hold text.
bool appBundleOkEnabled(const std::string& app, const std::string& bundle);

struct AppBundleAnswer {
  bool ok = false;
  std::optional<std::string> app;
  std::optional<std::string> bundle;
};
// The fields' texts when button `index` answered: "OK" keeps each text that
// is not empty, any other button keeps none.
AppBundleAnswer appBundleAnswer(int index, const std::string& app, const std::string& bundle);

}  // namespace kg::prefs
