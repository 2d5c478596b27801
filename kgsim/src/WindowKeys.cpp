/*
 * Holds the one table of mouse and key descriptions, handed out as a view for the help overlay and
 * as aligned text for the command line. The table is only text: a change to a key's handling must
 * be repeated here.
 */
#include "WindowKeys.h"

#include <array>

namespace kgsim {
namespace {

constexpr std::array kKeys = {
    WindowKey{"mouse", "press, move and release: one finger on the screen"},
    WindowKey{"wheel", "scroll what is under the pointer"},
    WindowKey{"drag down from the top", "open Notification Center"},
    WindowKey{"drag up from the bottom", "close Notification Center"},
    WindowKey{"typing, Return, Backspace", "text for what takes text input"},
    WindowKey{"Tab", "the next text field"},
    WindowKey{"Ctrl+H", "Home button"},
    WindowKey{"Ctrl+Left, Ctrl+Right", "turn the device left or right"},
    WindowKey{"Ctrl+Z", "shake"},
    WindowKey{"Ctrl+L", "lock (sleep button)"},
    WindowKey{"Ctrl+S", "save a screenshot in the current folder"},
    WindowKey{"F1", "show or hide these keys"},
    WindowKey{"Ctrl+Q, closing the window", "close the window; the device keeps running"},
};

}  // namespace

std::span<const WindowKey> windowKeys() {
  return kKeys;
}

std::string windowKeysText() {
  std::string text = "In `kgsim window`:\n";
  constexpr size_t kColumn = 36;
  for (const auto& key : kKeys) {
    std::string line = "  " + std::string(key.keys);
    // Pads to column 36: `  Ctrl+H` has 8 characters and gets 28 spaces. A line already that long
    // gets one space, so the two texts never touch.
    line += std::string(line.size() < kColumn ? kColumn - line.size() : 1, ' ');
    text += line + std::string(key.action) + "\n";
  }
  return text;
}

}  // namespace kgsim
