#include <PluginCommon/PendingAction.h>

namespace kg::plugin {

std::optional<ConfirmationSheetContent> PendingAction::press(
    bool confirmationDialog, std::string_view actionName,
    const std::function<ConfirmationSheetContent()>& makeSheet, const std::function<void()>& act) {
  if (choosePress(confirmationDialog) == PressChoice::ActNow) {
    if (act) act();
    return std::nullopt;
  }
  name_ = actionName;
  return makeSheet();
}

void PendingAction::answer(int buttonIndex, std::span<const NamedAction> actions) const {
  if (buttonIndex != kDestructiveButtonIndex) return;
  for (const auto& action : actions)
    if (action.name == name_ && action.perform) action.perform();
}

}  // namespace kg::plugin
