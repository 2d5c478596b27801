#include <KGCore/OutcomeOf.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/Gestures.h>
#include <KGUIKit/ScreenVerbs.h>
#include <UIKit/UIActionSheet.h>
#include <UIKit/UIAlertView.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIMenuController.h>
#include <UIKit/UISwitch.h>
#include <UIKit/UITableView.h>
#include <UIKit/UIWindow.h>

#include <functional>
#include <memory>
#include <vector>

#include "MenuView.h"
#include "NavigationButton.h"

namespace kg::ui {
namespace {

// Every shown view, in drawing order (the last is on top).
void collect(const std::shared_ptr<UIView>& view, std::vector<std::shared_ptr<UIView>>& out) {
  if (view->isHidden() || view->alpha() < 0.01) return;
  out.push_back(view);
  for (const auto& subview : view->subviews()) collect(subview, out);
}

template <class T>
std::shared_ptr<T> topmost(UIWindow& window, const std::function<bool(const T&)>& matches) {
  std::vector<std::shared_ptr<UIView>> views;
  collect(std::static_pointer_cast<UIView>(window.shared_from_this()), views);
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    if (auto typed = std::dynamic_pointer_cast<T>(*it); typed && matches(*typed)) return typed;
  }
  return nullptr;
}

CGPoint centre(const UIView& view, const CGRect& rect) {
  return view.convertPointToView(
      {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2}, nullptr);
}

std::string pointText(CGPoint p) {
  return "(" + jsonNumber(p.x) + ", " + jsonNumber(p.y) + ")";
}

bool contains(const UIView& outer, const UIView* inner) {
  for (; inner; inner = inner->superview().get()) {
    if (inner == &outer) return true;
  }
  return false;
}

std::string modalName(const UIView& modal) {
  if (auto alert = dynamic_cast<const UIAlertView*>(&modal)) {
    return "the alert " + quotedText(alert->title());
  }
  if (auto sheet = dynamic_cast<const UIActionSheet*>(&modal)) {
    return sheet->title().empty() ? "a sheet" : "the sheet " + quotedText(sheet->title());
  }
  return "a presented view";
}

// Alerts and sheets act only through their controls.
bool withinControl(const UIView& view, const UIView& modal) {
  for (const UIView* v = &view; v && v != &modal; v = v->superview().get()) {
    if (dynamic_cast<const UIControl*>(v)) return true;
  }
  return false;
}

std::string controlName(const UIControl& control) {
  std::string label = control.accessibilityLabel();
  auto kind = dynamic_cast<const UISwitch*>(&control) ? "switch" : "control";
  return label.empty() ? std::string("The ") + kind
                       : "The " + std::string(kind) + " " + quotedText(label);
}

// Why a finger at the window point would not reach `meant` (or, without
// one, anything that acts), or nothing when it would.
Outcome unreachable(UIWindow& window, CGPoint point, const UIView* meant, const std::string& name) {
  if (auto outcome = offScreen(window, point); !outcome) {
    if (!meant) return outcome;
    return Outcome::refused(quotedText(name) + " lies off the screen; scroll or page to it first.");
  }
  auto hit = window.hitTest(point);
  auto modal = window.topModalView();
  if (modal && !contains(*modal, hit.get())) {
    return Outcome::refused((meant ? quotedText(name) : "The point " + pointText(point)) +
                            " lies under " + modalName(*modal) + ", and only it takes touches.");
  }
  if (meant && modal && !withinControl(*meant, *modal)) {
    return Outcome::refused(quotedText(name) + " is text of " + modalName(*modal) +
                            ", not one of its buttons.");
  }
  if (!hit) return Outcome::refused("Nothing at " + pointText(point) + " takes touches.");
  if (meant && !contains(*meant, hit.get()) && !contains(*hit, meant)) {
    return Outcome::refused(quotedText(name) + " is covered by a " + hit->className() + " at " +
                            pointText(point) + ".");
  }
  for (const UIView* v = meant ? meant : hit.get(); v; v = v->superview().get()) {
    auto control = dynamic_cast<const UIControl*>(v);
    if (!control) continue;
    if (!control->isEnabled()) return Outcome::refused(controlName(*control) + " is disabled.");
    break;
  }
  return Outcome::done();
}

// A tap at the middle of `view` once nothing stands in its way.
Outcome tapView(UIWindow& window, const UIView& view, const CGRect& rect, const std::string& name) {
  CGPoint point = centre(view, rect);
  if (auto outcome = unreachable(window, point, &view, name); !outcome) return outcome;
  tap(window, point);
  return Outcome::done();
}

std::string rowName(int section, int row) {
  return "section " + std::to_string(section) + " row " + std::to_string(row);
}

std::shared_ptr<UITableView> topTable(UIWindow& window) {
  window.layoutIfNeeded();
  return topmost<UITableView>(window, [](const UITableView&) { return true; });
}

// The row's cell, scrolled into view.
OutcomeOf<std::shared_ptr<UITableViewCell>> shownCell(UIWindow& window, int section, int row) {
  auto table = topTable(window);
  if (!table) return Outcome::refused("There is no table on screen.");
  const auto path = NSIndexPath::indexPathForRow(row, section);
  if (section >= table->numberOfSections() || row >= table->numberOfRowsInSection(section)) {
    return Outcome::refused("The table has no " + rowName(section, row) + ".");
  }
  table->scrollToRowAtIndexPath(path, UITableViewScrollPositionNone, false);
  window.layoutIfNeeded();
  auto cell = table->cellForRowAtIndexPath(path);
  if (!cell) return Outcome::refused("The table shows no cell for " + rowName(section, row) + ".");
  return cell;
}

// The first row of the topmost table that matches, scrolled into view; the
// table keeps its place when none does.
std::shared_ptr<UITableViewCell> scrolledRow(
    UIWindow& window, const std::function<bool(const UITableViewCell&)>& matches) {
  auto table = topTable(window);
  if (!table) return nullptr;
  const CGPoint offset = table->contentOffset();
  for (int section = 0; section < table->numberOfSections(); ++section) {
    for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
      const auto path = NSIndexPath::indexPathForRow(row, section);
      table->scrollToRowAtIndexPath(path, UITableViewScrollPositionNone, false);
      window.layoutIfNeeded();
      auto cell = table->cellForRowAtIndexPath(path);
      if (cell && matches(*cell)) return cell;
    }
  }
  table->setContentOffset(offset);
  window.layoutIfNeeded();
  return nullptr;
}

// A row shown only in part is scrolled whole into view before it is touched.
void scrollIntoView(UIWindow& window, const UIView& view) {
  for (auto v = view.superview(); v; v = v->superview()) {
    auto table = std::dynamic_pointer_cast<UITableView>(v);
    if (!table) continue;
    for (const UIView* cell = &view; cell && cell != table.get(); cell = cell->superview().get()) {
      auto typed = dynamic_cast<const UITableViewCell*>(cell);
      auto path = typed ? table->indexPathForCell(*typed) : std::nullopt;
      if (!path) continue;
      table->scrollToRowAtIndexPath(*path, UITableViewScrollPositionNone, false);
      window.layoutIfNeeded();
      return;
    }
  }
}

bool showsText(const UIView& v, const std::string& text) {
  if (auto b = dynamic_cast<const UINavigationButton*>(&v)) return b->title() == text;
  if (auto b = dynamic_cast<const UIButton*>(&v)) {
    return b->currentTitle() == text || b->accessibilityLabel() == text;
  }
  if (auto c = dynamic_cast<const UITableViewCell*>(&v)) return c->textLabel()->text() == text;
  if (auto l = dynamic_cast<const UILabel*>(&v)) return l->text() == text;
  return !v.accessibilityLabel().empty() && v.accessibilityLabel() == text;
}

}  // namespace

Outcome offScreen(UIWindow& window, CGPoint point) {
  const CGRect screen = window.bounds();
  if (CGRectContainsPoint(screen, point)) return Outcome::done();
  return Outcome::refused("The point " + pointText(point) + " lies outside the screen (" +
                          jsonNumber(screen.size.width) + " x " + jsonNumber(screen.size.height) +
                          ").");
}

Outcome tapPoint(UIWindow& window, CGPoint point) {
  window.layoutIfNeeded();
  if (auto outcome = unreachable(window, point, nullptr, ""); !outcome) return outcome;
  tap(window, point);
  return Outcome::done();
}

Outcome tapRow(UIWindow& window, int section, int row) {
  auto shown = shownCell(window, section, row);
  if (!shown) return shown.outcome();
  const auto& cell = *shown;
  return tapView(window, *cell, cell->bounds(), "The " + rowName(section, row));
}

Outcome tapText(UIWindow& window, const std::string& text) {
  window.layoutIfNeeded();
  std::shared_ptr<UIView> view =
      topmost<UIView>(window, [&](const UIView& v) { return showsText(v, text); });
  if (!view)
    view = scrolledRow(window, [&](const UITableViewCell& c) { return showsText(c, text); });
  if (!view) return Outcome::refused("Nothing on screen shows \"" + text + "\".");
  scrollIntoView(window, *view);
  return tapView(window, *view, view->bounds(), text);
}

Outcome toggleRow(UIWindow& window, const std::string& text) {
  window.layoutIfNeeded();
  auto matches = [&](const UITableViewCell& c) {
    return c.textLabel()->text() == text && std::dynamic_pointer_cast<UISwitch>(c.accessoryView());
  };
  auto cell = topmost<UITableViewCell>(window, matches);
  if (!cell) cell = scrolledRow(window, matches);
  if (!cell) return Outcome::refused("No row on screen shows \"" + text + "\" with a switch.");
  scrollIntoView(window, *cell);
  auto toggle = cell->accessoryView();
  return tapView(window, *toggle, toggle->bounds(), text);
}

Outcome moveRow(UIWindow& window, int section, int row, int toSection, int toRow) {
  auto shown = shownCell(window, section, row);
  if (!shown) return shown.outcome();
  const auto& cell = *shown;
  const CGRect grip = cell->reorderControlRect();
  if (grip.size.width == 0)
    return Outcome::refused("The " + rowName(section, row) + " has no reorder grip.");
  auto table = std::dynamic_pointer_cast<UITableView>(cell->superview());
  if (toSection >= table->numberOfSections() ||
      toRow > table->numberOfRowsInSection(toSection) - (toSection == section ? 1 : 0)) {
    return Outcome::refused("The table has no place " + rowName(toSection, toRow) +
                            " to move the row to.");
  }
  drag(window, centre(*cell, grip),
       table->reorderDropPoint(NSIndexPath::indexPathForRow(row, section),
                               NSIndexPath::indexPathForRow(toRow, toSection)),
       10);
  return Outcome::done();
}

Outcome swipeDelete(UIWindow& window, int section, int row) {
  auto shown = shownCell(window, section, row);
  if (!shown) return shown.outcome();
  const auto& cell = *shown;
  const CGRect b = cell->bounds();
  drag(window, cell->convertPointToView({b.size.width * 0.2, b.size.height / 2}, nullptr),
       cell->convertPointToView({b.size.width * 0.8, b.size.height / 2}, nullptr), 6);
  window.layoutIfNeeded();
  if (!cell->showingDeleteConfirmation()) {
    return Outcome::refused("The " + rowName(section, row) + " cannot be deleted by a swipe.");
  }
  tap(window, centre(*cell, cell->deleteButtonRect()));
  return Outcome::done();
}

Outcome pressBack(UIWindow& window) {
  window.layoutIfNeeded();
  auto back = topmost<UINavigationButton>(
      window, [](const UINavigationButton& b) { return b.isBackButton(); });
  if (!back) return Outcome::refused("There is no back button on screen.");
  return tapView(window, *back, back->bounds(), back->title());
}

Outcome chooseMenuItem(const std::string& title) {
  auto menu = UIMenuController::sharedMenuController();
  if (!menu->isMenuVisible()) return Outcome::refused("No menu is shown.");
  if (menu->chooseItemWithTitle(title)) return Outcome::done();
  std::string shown;
  for (const auto& item : menu->shownItems()) {
    shown += (shown.empty() ? "\"" : ", \"") + item->title() + "\"";
  }
  return Outcome::refused("The menu has no item \"" + title + "\"; it shows " + shown + ".");
}

}  // namespace kg::ui
