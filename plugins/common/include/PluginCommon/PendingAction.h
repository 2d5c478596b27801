#pragma once
// The action a shown confirmation sheet performs when the user accepts it:
// empty until the first sheet asks, then the last name set, kept after the
// sheet has closed.
#include <PluginCommon/Confirmation.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kg::plugin {

class PendingAction {
 public:
  const std::string& name() const { return name_; }
  void set(std::string name) { name_ = std::move(name); }

  // A press of an action button that may ask first. Confirmation off: `act`
  // runs and nothing is returned. On: this becomes `actionName` and the sheet
  // that `makeSheet` describes is returned, to be shown.
  std::optional<ConfirmationSheetContent> press(
      bool confirmationDialog, std::string_view actionName,
      const std::function<ConfirmationSheetContent()>& makeSheet, const std::function<void()>& act);

  // The sheet's answer: only the destructive button acts, and then every
  // action whose name equals this one, compared exactly and in the given
  // order, is performed.
  void answer(int buttonIndex, std::span<const NamedAction> actions) const;

 private:
  std::string name_;
};

}  // namespace kg::plugin
