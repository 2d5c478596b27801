// kgsim theme check DIR: what a theme folder gives the plugins wrongly.
#include <ThemeCheck/ThemeCheck.h>

#include <iostream>

#include "Commands.h"

namespace kgsim {

namespace fs = std::filesystem;

// Exits with 0 for a sound theme and 1 when problems were found; a missing folder throws Failure
// instead.
int themeCommand(Context&, const Args& args) {
  fs::path theme = fs::absolute(args.text("DIR")).lexically_normal();
  // A path ending in a slash has an empty last part: `Themes/Dark/` becomes `Themes/Dark`, so that
  // the name printed below is `Dark`.
  if (theme.filename().empty()) theme = theme.parent_path();
  std::error_code ec;
  if (!fs::is_directory(theme, ec))
    throw Failure("There is no theme folder " + theme.string() + ".");
  fs::path defaultTheme =
      payloadDir() / "Library/Application Support/Kestrelgate Pro/Themes/Default";
  if (!fs::is_directory(defaultTheme, ec)) {
    throw Failure("The Default theme to compare with is not at " + defaultTheme.string() + ".");
  }
  auto problems = kg::themecheck::checkTheme(theme, defaultTheme);
  std::string name = theme.filename().string();
  if (problems.empty()) {
    std::cout << name << " gives the plugins every picture they ask for, at Default's sizes, "
              << "and its theme.plist is sound.\n";
    return 0;
  }
  std::string place;
  for (const auto& problem : problems) {
    // The place is printed only when it differs from the one before, so problems of one place
    // share a heading if they stand next to each other in the list.
    if (problem.place != place) std::cout << (place = problem.place) << "\n";
    std::cout << "  " << problem.text << "\n";
  }
  std::cout << name << ": " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
            << ".\n";
  return 1;
}

}  // namespace kgsim
