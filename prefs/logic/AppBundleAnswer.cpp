#include "logic/AppBundleAnswer.h"

namespace kg::prefs {
namespace {
std::optional<std::string> given(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}
}  // namespace

bool appBundleOkEnabled(const std::string& app, const std::string& bundle) {
  return !app.empty() && !bundle.empty();
}

AppBundleAnswer appBundleAnswer(int index, const std::string& app, const std::string& bundle) {
  if (index != kAppBundleOkIndex) return {};
  return {true, given(app), given(bundle)};
}

}  // namespace kg::prefs
