/*
 * Drives a grouped table inside a navigation controller through the kg::ui verbs, and checks both
 * the outcome a verb returns and what the table controller logged. The controller appends to one
 * log, so entries stand in the order of the verbs. The single test runs as one story: acting on
 * rows, refusals, moves in editing mode, and last the back button, which takes the list off the
 * screen and so has to come after the rest.
 */
#include <KGUIKit/ScreenVerbs.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using Log = std::vector<std::string>;

// Rows A, B and a switch row "Bounce Effect"; a second section "D". Moves
// and deletes are logged.
struct List : UITableViewController {
  List() { initWithStyle(UITableViewStyleGrouped); }
  int numberOfSectionsInTableView(TableRef) override { return 2; }
  int numberOfRowsInSection(TableRef, int s) override { return s ? 1 : 3; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef, const NSIndexPath& p) override {
    auto cell = kg::initWith<UITableViewCell>(&UITableViewCell::initWithStyle,
                                              UITableViewCellStyleDefault, std::string("Cell"));
    const char* names[] = {"A", "B", "Bounce Effect"};
    cell->textLabel()->setText(p.section() ? "D" : names[p.row()]);
    // The controller owns the one switch shown in this row, so the test can read its state without
    // looking up the cell.
    if (p.section() == 0 && p.row() == 2) cell->setAccessoryView(toggle);
    return cell;
  }
  bool canMoveRowAtIndexPath(TableRef, const NSIndexPath&) override { return true; }
  UITableViewCellEditingStyle editingStyleForRowAtIndexPath(TableRef, const NSIndexPath&) override {
    // Out of editing the rows offer Delete, which swipeDelete needs; in editing they offer no
    // style and show just the grip that moveRow needs.
    return isEditing() ? UITableViewCellEditingStyleNone : UITableViewCellEditingStyleDelete;
  }
  void moveRowAtIndexPath(TableRef, const NSIndexPath& f, const NSIndexPath& t) override {
    log.push_back("move " + std::to_string(f.section()) + std::to_string(f.row()) + " " +
                  std::to_string(t.section()) + std::to_string(t.row()));
  }
  void commitEditingStyle(TableRef, UITableViewCellEditingStyle, const NSIndexPath& p) override {
    log.push_back("delete " + std::to_string(p.section()) + std::to_string(p.row()));
  }
  void didSelectRowAtIndexPath(TableRef, const NSIndexPath& p) override {
    log.push_back("select " + std::to_string(p.section()) + std::to_string(p.row()));
  }
  std::shared_ptr<UISwitch> toggle = kg::initWithFrame<UISwitch>(CGRectZero);
  Log log;
};

TEST(ScreenVerbs, ActOnRowsSwitchesGripsAndTheBackButton) {
  auto window = kg::test::makeWindow();
  auto root = std::make_shared<UIViewController>();
  root->setTitle("Root");
  auto navigation = kg::initWith<UINavigationController>(
      &UINavigationController::initWithRootViewController, root);
  window->setRootViewController(navigation);
  auto list = std::make_shared<List>();
  navigation->pushViewController(list, false);

  EXPECT_EQ(kg::ui::tapRow(*window, 1, 0), kg::Outcome::done());
  EXPECT_EQ(kg::ui::tapText(*window, "B"), kg::Outcome::done());
  EXPECT_EQ(kg::ui::toggleRow(*window, "Bounce Effect"), kg::Outcome::done());
  EXPECT_TRUE(list->toggle->isOn());
  EXPECT_EQ(kg::ui::swipeDelete(*window, 0, 1), kg::Outcome::done());
  // Flipping the switch adds no entry. The delete is logged but the row stays, since
  // commitEditingStyle changes no data.
  EXPECT_EQ(list->log, (Log{"select 10", "select 01", "delete 01"}));

  struct Case {
    kg::Outcome outcome;
    std::string expected;
  };
  // All five verbs run while this vector is built, with the table still out of editing; that is
  // why moveRow finds no grip.
  for (const auto& c : std::vector<Case>{
           {kg::ui::tapRow(*window, 0, 9), "The table has no section 0 row 9."},
           {kg::ui::toggleRow(*window, "A"), "No row on screen shows \"A\" with a switch."},
           {kg::ui::tapText(*window, "Nowhere"), "Nothing on screen shows \"Nowhere\"."},
           {kg::ui::moveRow(*window, 0, 0, 1, 0), "The section 0 row 0 has no reorder grip."},
           {kg::ui::chooseMenuItem("Copy"), "No menu is shown."},
       }) {
    EXPECT_EQ(c.outcome, kg::Outcome::refused(c.expected));
  }

  list->log.clear();
  list->setEditing(true, false);
  EXPECT_EQ(kg::ui::moveRow(*window, 0, 0, 1, 1), kg::Outcome::done());
  // Section 1 holds one row, so it has places 0 and 1, the second being after its last row. Place
  // 5 is refused and logs no move.
  EXPECT_EQ(kg::ui::moveRow(*window, 0, 0, 1, 5),
            kg::Outcome::refused("The table has no place section 1 row 5 to move the row to."));
  EXPECT_EQ(list->log, (Log{"move 00 11"}));

  EXPECT_EQ(kg::ui::pressBack(*window), kg::Outcome::done());
  EXPECT_EQ(navigation->topViewController(), root);
  EXPECT_EQ(kg::ui::pressBack(*window), kg::Outcome::refused("There is no back button on screen."));
}

}  // namespace
