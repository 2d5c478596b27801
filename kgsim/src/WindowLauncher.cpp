// `kgsim window` hands over to kgsim-window beside kgsim, which alone links
// the window's and the renderer's libraries.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Commands.h"

namespace kgsim {

int openWindowCommand(Context& context, const Args& args) {
  requireMade(context);
  std::error_code ec;
  const auto window =
      std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "kgsim-window";
  if (ec || !std::filesystem::exists(window, ec)) {
    throw Failure("This kgsim was built without SDL2, so it opens no window.");
  }
  const std::string scale = std::to_string(static_cast<int>(args.number("--scale", 1)));
  const std::string root = context.root.string();
  const char* argv[] = {window.c_str(), root.c_str(), "--scale", scale.c_str(), nullptr};
  ::execv(window.c_str(), const_cast<char* const*>(argv));
  throw Failure("Cannot start " + window.string() + ": " + std::strerror(errno) + ".");
}

}  // namespace kgsim
