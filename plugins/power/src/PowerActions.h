#pragma once
// The Power page's own logic: which button does what, its texts, and acting
// at once or asking first. The five operations themselves are behind
// PowerOperations.
#include <PluginCommon/Confirmation.h>
#include <PluginCommon/PendingAction.h>

#include <array>
#include <string>
#include <string_view>

namespace kg::power {

inline constexpr const char* kPowerThemeFolder = "Power";

enum class PowerOperation { Lock, Respring, SafeMode, Reboot, PowerDown };

struct PowerButton {
  int tag;
  int slot;
  const char* image;
  const char* action;
  const char* sheetTitle;
  const char* destructiveFormat;  // "%@" is the device's model name
  PowerOperation operation;
  const char* label;  // what the image-only button is called
};

// In tag order.
inline constexpr std::array<PowerButton, 5> kPowerButtons = {{
    {0, 1, "lock.png", "lock", "Lock", "Lock %@", PowerOperation::Lock, "Lock"},
    {1, 2, "respring.png", "respring", "Respring", "Restart SpringBoard", PowerOperation::Respring,
     "Respring"},
    {2, 3, "safemode.png", "safemode", "Safe Mode", "Enter Safe Mode", PowerOperation::SafeMode,
     "Safe Mode"},
    {3, 4, "reboot.png", "reboot", "Reboot", "Reboot %@", PowerOperation::Reboot, "Reboot"},
    {4, 5, "turnoff.png", "powerdown", "Turn Off", "Turn Off %@", PowerOperation::PowerDown,
     "Power Off"},
}};

// The button of a tag, or nothing for a tag outside 0-4.
const PowerButton* powerButtonForTag(int tag);

kg::plugin::ConfirmationSheetContent powerConfirmationSheet(const PowerButton& button,
                                                            std::string_view modelName);

// The device operations, all inside SpringBoard; no result is checked.
class PowerOperations {
 public:
  virtual ~PowerOperations() = default;
  virtual void lock() = 0;
  virtual void respring() = 0;
  virtual void enterSafeMode() = 0;
  virtual void reboot() = 0;
  virtual void powerDown() = 0;
};

void perform(PowerOperations& operations, PowerOperation operation);

// A press of the button with `tag`: nothing for an unknown tag; the operation
// at once when confirmation is off; otherwise `pending` is set and the
// sheet to show is returned.
std::optional<kg::plugin::ConfirmationSheetContent> pressPowerButton(
    int tag, bool confirmationDialog, std::string_view modelName,
    kg::plugin::PendingAction& pending, PowerOperations& operations);

// The sheet's answer: index 0 performs the pending action.
void answerPowerSheet(int buttonIndex, const kg::plugin::PendingAction& pending,
                      PowerOperations& operations);

}  // namespace kg::power
