#include "PowerActions.h"

namespace kg::power {

const PowerButton* powerButtonForTag(int tag) {
  for (const auto& button : kPowerButtons)
    if (button.tag == tag) return &button;
  return nullptr;
}

kg::plugin::ConfirmationSheetContent powerConfirmationSheet(const PowerButton& button,
                                                            std::string_view modelName) {
  return kg::plugin::confirmationSheet(
      button.sheetTitle, kg::plugin::fillPlaceholder(button.destructiveFormat, modelName));
}

void perform(PowerOperations& operations, PowerOperation operation) {
  switch (operation) {
    case PowerOperation::Lock:
      return operations.lock();
    case PowerOperation::Respring:
      return operations.respring();
    case PowerOperation::SafeMode:
      return operations.enterSafeMode();
    case PowerOperation::Reboot:
      return operations.reboot();
    case PowerOperation::PowerDown:
      return operations.powerDown();
  }
}

std::optional<kg::plugin::ConfirmationSheetContent> pressPowerButton(
    int tag, bool confirmationDialog, std::string_view modelName,
    kg::plugin::PendingAction& pending, PowerOperations& operations) {
  const PowerButton* button = powerButtonForTag(tag);
  if (!button) return std::nullopt;
  return pending.press(
      confirmationDialog, button->action,
      [&] { return powerConfirmationSheet(*button, modelName); },
      [&] { perform(operations, button->operation); });
}

void answerPowerSheet(int buttonIndex, const kg::plugin::PendingAction& pending,
                      PowerOperations& operations) {
  auto run = [&](PowerOperation operation) {
    return [&operations, operation] { perform(operations, operation); };
  };
  // The order in which the pending action is compared with each name.
  const kg::plugin::NamedAction actions[] = {
      {"lock", run(PowerOperation::Lock)},         {"respring", run(PowerOperation::Respring)},
      {"safemode", run(PowerOperation::SafeMode)}, {"powerdown", run(PowerOperation::PowerDown)},
      {"reboot", run(PowerOperation::Reboot)},
  };
  pending.answer(buttonIndex, actions);
}

}  // namespace kg::power
