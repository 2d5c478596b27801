#pragma once
// What the mouse and the keys do in `kgsim window`: its help overlay and
// `kgsim --help` show this one table.
#include <span>
#include <string>
#include <string_view>

namespace kgsim {

struct WindowKey {
  std::string_view keys;
  std::string_view action;
};

std::span<const WindowKey> windowKeys();
std::string windowKeysText();

}  // namespace kgsim
