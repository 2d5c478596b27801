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

void dispatchSheetAnswer(int buttonIndex, std::string_view pendingAction,
                         std::span<const NamedAction> actions) {
  if (buttonIndex != kDestructiveButtonIndex) return;
  for (const auto& action : actions)
    if (action.name == pendingAction && action.perform) action.perform();
}

std::optional<ConfirmationSheetContent> pressActionButton(bool confirmationDialog,
                                                          std::string_view actionName,
                                                          ConfirmationSheetContent sheet,
                                                          std::string& pendingAction,
                                                          const std::function<void()>& act) {
  if (choosePress(confirmationDialog) == PressChoice::ActNow) {
    if (act) act();
    return std::nullopt;
  }
  pendingAction = actionName;
  return sheet;
}

std::string fillPlaceholder(std::string_view format, std::string_view value) {
  std::string text(format);
  if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace kg::plugin
