#pragma once
// The choice between acting on a press at once and asking first, the sheet
// that asks, and the dispatch of its answer. Pure data handling.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kg::plugin {

inline constexpr const char* kDismissButtonTitle = "Dismiss";
inline constexpr int kBlackTranslucentSheetStyle = 2;
inline constexpr int kConfirmationSheetTag = 0;
inline constexpr int kDestructiveButtonIndex = 0;
inline constexpr int kDismissButtonIndex = 1;

// What a sheet shows: "Dismiss" as cancel (index 1), the destructive text at
// index 0, no other buttons. A sheet without a destructive button (a notice)
// has "Dismiss" alone, at index 0.
struct ConfirmationSheetContent {
  std::string title;
  std::optional<std::string> destructiveButtonTitle;
  std::string cancelButtonTitle = kDismissButtonTitle;
  int style = kBlackTranslucentSheetStyle;
  int tag = kConfirmationSheetTag;

  bool operator==(const ConfirmationSheetContent&) const = default;
};

ConfirmationSheetContent confirmationSheet(std::string title, std::string destructiveButtonTitle);

enum class PressChoice { ActNow, Ask };

// The confirmation setting read at the press (absent reads as false).
PressChoice choosePress(bool confirmationDialog);

// An action a sheet can perform, named as the pending action names it.
struct NamedAction {
  std::string_view name;
  std::function<void()> perform;
};

// `format` with its first "%@" replaced by `value` (a model or application name).
std::string fillPlaceholder(std::string_view format, std::string_view value);

}  // namespace kg::plugin
