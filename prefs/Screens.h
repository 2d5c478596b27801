#pragma once
// Making the program's screens as the screens that push them ask for them.
#include <UIKit/UINavigationController.h>
#include <UIKit/UITableView.h>
#include <UIKit/UIViewController.h>

#include <functional>
#include <map>
#include <memory>

namespace kg::prefs {

// [[T alloc] initWithStyle:UITableViewStyleGrouped]
template <class T>
std::shared_ptr<T> groupedScreen() {
  auto screen = std::make_shared<T>();
  if (!screen->initWithStyle(UITableViewStyleGrouped)) return nullptr;
  return screen;
}

// What a screen's rows open: each screen that can be opened, by its row's
// kind; a kind that is not listed opens nothing.
template <class Kind>
using ScreenMakers = std::map<Kind, std::function<std::shared_ptr<UIViewController>()>>;

// Pushes what `makers` make for `kind` onto the navigation stack of `from`.
template <class Kind>
void pushScreen(UIViewController& from, const ScreenMakers<Kind>& makers, Kind kind) {
  auto maker = makers.find(kind);
  auto navigation = from.navigationController();
  if (maker == makers.end() || !navigation) return;
  if (auto screen = maker->second()) navigation->pushViewController(screen, true);
}

}  // namespace kg::prefs
