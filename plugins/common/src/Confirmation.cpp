#include <PluginCommon/Confirmation.h>

#include <utility>

namespace kg::plugin {

ConfirmationSheetContent confirmationSheet(std::string title, std::string destructiveButtonTitle) {
  ConfirmationSheetContent sheet;
  sheet.title = std::move(title);
  sheet.destructiveButtonTitle = std::move(destructiveButtonTitle);
  return sheet;
}

PressChoice choosePress(bool confirmationDialog) {
  return confirmationDialog ? PressChoice::Ask : PressChoice::ActNow;
}

std::string fillPlaceholder(std::string_view format, std::string_view value) {
  std::string text(format);
  if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace kg::plugin
