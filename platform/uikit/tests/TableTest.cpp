/*
 * Checks UITableView, its cells, UISwitch and cell layouts given as property list values. Rows is
 * both data source and delegate: it answers from plain lists of names, changes them when the table
 * reports a move or delete, and logs those calls. Screen puts it in a window and hands out cells
 * and touch points, laying out first, because a row has a cell only after layout and while in
 * view. The table tests then send touches and compare the log, the lists and what the table shows.
 * The tests of single cells, the switch and layouts do without Rows.
 */
#include <KGUIKit/CellLayout.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using Log = std::vector<std::string>;
using Lists = std::vector<std::vector<std::string>>;

// Gives the section before the row, so row 2 of section 0 reads "0.2".
std::string str(const NSIndexPath& p) {
  return std::to_string(p.section()) + "." + std::to_string(p.row());
}

// A grouped list of named rows that moves, inserts and deletes as told and
// logs what the table asks of it.
struct Rows : UITableViewController {
  explicit Rows(Lists lists) : lists(std::move(lists)) { initWithStyle(UITableViewStyleGrouped); }
  int numberOfSectionsInTableView(TableRef) override { return static_cast<int>(lists.size()); }
  int numberOfRowsInSection(TableRef, int section) override {
    return static_cast<int>(lists[section].size());
  }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef table,
                                                         const NSIndexPath& p) override {
    auto cell = makesEveryCell ? nullptr : table->dequeueReusableCellWithIdentifier("Cell");
    if (cell) {
      ++reused;
      EXPECT_EQ(cell->reuseIdentifier(), "Cell");
    } else {
      cell = kg::initWith<UITableViewCell>(&UITableViewCell::initWithStyle,
                                           UITableViewCellStyleValue1, std::string("Cell"));
    }
    // Set for reused cells too, as they may still hold the text of the row they last showed.
    cell->textLabel()->setText(lists[p.section()][p.row()]);
    made.push_back(cell);
    return cell;
  }
  std::string titleForHeaderInSection(TableRef, int s) override {
    return s ? "Disabled" : "Enabled";
  }
  bool canMoveRowAtIndexPath(TableRef, const NSIndexPath&) override { return movable; }
  UITableViewCellEditingStyle editingStyleForRowAtIndexPath(TableRef,
                                                            const NSIndexPath& p) override {
    return style(p);
  }
  std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableRef,
                                                                const NSIndexPath&) override {
    return "uninstall";
  }
  bool shouldIndentWhileEditingRowAtIndexPath(TableRef, const NSIndexPath&) override {
    return false;
  }
  NSIndexPath targetIndexPathForMoveFromRowAtIndexPath(TableRef, const NSIndexPath& from,
                                                       const NSIndexPath& proposed) override {
    // With no hook set, the place proposed by the drag is taken.
    return hook ? hook(from, proposed) : proposed;
  }
  void moveRowAtIndexPath(TableRef, const NSIndexPath& from, const NSIndexPath& to) override {
    log.push_back("move " + str(from) + " " + str(to));
    // The name is copied and taken out before it goes in again, because the target row counts the
    // list without it: moving 0 to 2 in A, B, C leaves B, C and puts A at index 2, giving B, C, A.
    auto name = lists[from.section()][from.row()];
    lists[from.section()].erase(lists[from.section()].begin() + from.row());
    lists[to.section()].insert(lists[to.section()].begin() + to.row(), name);
  }
  void commitEditingStyle(TableRef table, UITableViewCellEditingStyle s,
                          const NSIndexPath& p) override {
    log.push_back((s == UITableViewCellEditingStyleDelete ? "delete " : "insert ") + str(p));
    // An insert is only logged. A delete takes the name out of the lists before telling the table,
    // whose row count has to agree with numberOfRowsInSection afterwards.
    if (s == UITableViewCellEditingStyleDelete) {
      lists[p.section()].erase(lists[p.section()].begin() + p.row());
      table->deleteRowsAtIndexPaths({p}, UITableViewRowAnimationFade);
    }
  }
  void didSelectRowAtIndexPath(TableRef, const NSIndexPath& p) override {
    log.push_back("select " + str(p));
  }
  std::optional<NSIndexPath> willSelectRowAtIndexPath(TableRef, const NSIndexPath& p) override {
    // Returning no path refuses the selection, here for the whole of section 1.
    if (p.section() == 1) return std::nullopt;
    return p;
  }

  Lists lists;
  Log log;
  int reused = 0;
  // As a source that never takes a cell back from the table.
  bool makesEveryCell = false;
  // Weak, so the list shows which cells the table still keeps without keeping them alive itself.
  std::vector<std::weak_ptr<UITableViewCell>> made;
  bool movable = true;
  // Called without a check, unlike hook, so it must hold a function; the default gives rows no
  // editing control.
  std::function<UITableViewCellEditingStyle(const NSIndexPath&)> style = [](const NSIndexPath&) {
    return UITableViewCellEditingStyleNone;
  };
  std::function<NSIndexPath(const NSIndexPath&, const NSIndexPath&)> hook;
};

// Builds the window and the controller, then lays out once so that the first cells exist. Rules
// that a test changes on rows afterwards apply to what the table asks from then on.
struct Screen {
  explicit Screen(Lists lists) : rows(std::make_shared<Rows>(std::move(lists))) {
    window->setRootViewController(rows);
    window->layoutIfNeeded();
  }
  std::shared_ptr<UITableView> table() { return rows->tableView(); }
  // Takes section before row, the reverse of indexPathForRow. The result is null for a row out of
  // view, so at() works only for rows on screen.
  std::shared_ptr<UITableViewCell> cell(int s, int r) {
    window->layoutIfNeeded();
    return table()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(r, s));
  }
  CGPoint at(int s, int r, double x) {
    auto c = cell(s, r);
    // The point lies x from the cell's left edge at half its height. A null target view converts
    // it to window coordinates, which the touches need.
    return c->convertPointToView({x, c->bounds().size.height / 2}, nullptr);
  }
  void tap(CGPoint p) {
    kg::ui::tap(*window, p);
    window->layoutIfNeeded();
  }
  std::shared_ptr<UIWindow> window = kg::test::makeWindow();
  std::shared_ptr<Rows> rows;
};

NSIndexPath ip(int s, int r) {
  return NSIndexPath::indexPathForRow(r, s);
}

// The row goes where the hook says, not where it was dropped. In "hook sends it to the top" D is
// dropped at 0.2, the hook answers 0.0 and the log reads "move 1.0 0.0". In "hook cancels" the
// starting place comes back, so no move is reported and the log stays empty.
TEST(TableEditing, MovesByTheGripHonourTheTargetHook) {
  struct Case {
    const char* name;
    NSIndexPath from, to;
    std::function<NSIndexPath(const NSIndexPath&, const NSIndexPath&)> hook;
    Log log;
    Lists lists;
  };
  const std::vector<Case> cases = {
      {"within a section", ip(0, 0), ip(0, 2), nullptr, {"move 0.0 0.2"}, {{"B", "C", "A"}, {"D"}}},
      {"upwards", ip(0, 2), ip(0, 0), nullptr, {"move 0.2 0.0"}, {{"C", "A", "B"}, {"D"}}},
      {"into the other section",
       ip(0, 1),
       ip(1, 0),
       nullptr,
       {"move 0.1 1.0"},
       {{"A", "C"}, {"B", "D"}}},
      {"to the end of the other section",
       ip(0, 1),
       ip(1, 1),
       nullptr,
       {"move 0.1 1.1"},
       {{"A", "C"}, {"D", "B"}}},
      {"hook sends it to the top",
       ip(1, 0),
       ip(0, 2),
       [](const NSIndexPath&, const NSIndexPath& p) { return p.section() == 0 ? ip(0, 0) : p; },
       {"move 1.0 0.0"},
       {{"D", "A", "B", "C"}, {}}},
      {"hook cancels",
       ip(0, 0),
       ip(0, 1),
       [](const NSIndexPath& from, const NSIndexPath&) { return from; },
       {},
       {{"A", "B", "C"}, {"D"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen({{"A", "B", "C"}, {"D"}});
    screen.rows->hook = c.hook;
    screen.rows->setEditing(true, false);
    auto cell = screen.cell(c.from.section(), c.from.row());
    // The drag has to begin on the grip, which needs editing mode, so an empty rectangle stops the
    // test here.
    ASSERT_GT(cell->reorderControlRect().size.width, 0);
    const CGRect grip = cell->reorderControlRect();
    const CGPoint start = cell->convertPointToView(
        {grip.origin.x + grip.size.width / 2, grip.size.height / 2}, nullptr);
    // The table itself says where to let go for the wanted place, so the test needs no row
    // heights.
    kg::ui::drag(*screen.window, start, screen.table()->reorderDropPoint(c.from, c.to), 6);
    EXPECT_EQ(screen.rows->log, c.log);
    EXPECT_EQ(screen.rows->lists, c.lists);
    screen.window->layoutIfNeeded();
    // The cells have to show the new order too, not only the lists.
    EXPECT_EQ(screen.cell(0, 0)->textLabel()->text(), c.lists[0][0]);
  }
}

TEST(TableEditing, InsertAndDeleteControlsCommitWithTheCustomTitle) {
  Screen screen({{"A", "B", "new"}, {"D"}});
  screen.rows->movable = false;
  screen.rows->style = [](const NSIndexPath& p) {
    return p.row() == 2 ? UITableViewCellEditingStyleInsert : UITableViewCellEditingStyleDelete;
  };
  screen.rows->setEditing(true, false);
  auto text = kg::ui::dumpText(*screen.window);
  EXPECT_NE(text.find("cell \"new\" (insert)"), std::string::npos) << text;
  EXPECT_NE(text.find("cell \"A\" (delete)"), std::string::npos) << text;
  // Not indented, the content still makes room for the round control.
  EXPECT_EQ(screen.cell(0, 0)->contentView()->frame().origin.x, 38);

  // 20 lies within the round control, left of the content that starts at 38.
  screen.tap(screen.at(0, 2, 20));
  EXPECT_EQ(screen.rows->log, (Log{"insert 0.2"}));

  screen.tap(screen.at(0, 1, 20));
  auto cell = screen.cell(0, 1);
  // The round delete control does not delete by itself; it brings up a button with the title the
  // delegate gave.
  ASSERT_TRUE(cell->showingDeleteConfirmation());
  EXPECT_NE(kg::ui::dumpText(*screen.window).find("cell \"B\" (delete) [\"uninstall\"]"),
            std::string::npos);
  // A tap elsewhere only takes the confirmation away.
  screen.tap(screen.at(0, 0, 150));
  EXPECT_FALSE(cell->showingDeleteConfirmation());
  screen.tap(screen.at(0, 1, 20));
  const CGRect button = screen.cell(0, 1)->deleteButtonRect();
  screen.tap(screen.cell(0, 1)->convertPointToView(
      {button.origin.x + button.size.width / 2, button.origin.y + 10}, nullptr));
  // The tap that put the confirmation away appears neither as a delete nor as a selection.
  EXPECT_EQ(screen.rows->log, (Log{"insert 0.2", "delete 0.1"}));
  EXPECT_EQ(screen.rows->lists[0], (std::vector<std::string>{"A", "new"}));
  EXPECT_EQ(screen.table()->numberOfRowsInSection(0), 2);
}

TEST(TableEditing, SwipeToDeleteOnlyWhereTheDelegateGivesDelete) {
  Screen screen({{"A", "B"}, {"D"}});
  screen.rows->style = [](const NSIndexPath& p) {
    return p.row() == 0 ? UITableViewCellEditingStyleDelete : UITableViewCellEditingStyleNone;
  };
  // The table is not in editing mode here. Row 1 gives no style, so the same 200-point swipe that
  // brings up the button on row 0 does nothing to it.
  kg::ui::drag(*screen.window, screen.at(0, 1, 60), screen.at(0, 1, 260), 5);
  EXPECT_FALSE(screen.cell(0, 1)->showingDeleteConfirmation());
  kg::ui::drag(*screen.window, screen.at(0, 0, 60), screen.at(0, 0, 260), 5);
  ASSERT_TRUE(screen.cell(0, 0)->showingDeleteConfirmation());
  const CGRect button = screen.cell(0, 0)->deleteButtonRect();
  // The red button lies above the content, which gives way to it.
  screen.window->layoutIfNeeded();
  const auto& top = screen.cell(0, 0)->subviews().back();
  EXPECT_EQ(top->frame(), button);
  EXPECT_LE(CGRectGetMaxX(screen.cell(0, 0)->contentView()->frame()), button.origin.x);
  screen.tap(
      screen.cell(0, 0)->convertPointToView({button.origin.x + 10, button.origin.y + 10}, nullptr));
  EXPECT_EQ(screen.rows->log, (Log{"delete 0.0"}));
}

TEST(Table, SelectionWillSelectAndEditingRules) {
  Screen screen({{"A", "B"}, {"D"}});
  screen.tap(screen.at(0, 1, 150));
  EXPECT_EQ(screen.rows->log, (Log{"select 0.1"}));
  EXPECT_EQ(screen.table()->indexPathForSelectedRow(), ip(0, 1));
  EXPECT_TRUE(screen.cell(0, 1)->isSelected());
  // willSelect refuses section 1.
  screen.tap(screen.at(1, 0, 150));
  // A refused row leaves the earlier selection as it was.
  EXPECT_EQ(screen.table()->indexPathForSelectedRow(), ip(0, 1));
  screen.table()->deselectRowAtIndexPath(ip(0, 1), true);
  EXPECT_FALSE(screen.cell(0, 1)->isSelected());
  EXPECT_EQ(screen.table()->indexPathForSelectedRow(), std::nullopt);

  screen.rows->log.clear();
  screen.rows->setEditing(true, false);
  // In editing mode a tap on the content selects nothing until the table allows it. Section 0 is
  // used because willSelect would refuse section 1 in either case.
  screen.tap(screen.at(0, 0, 150));
  EXPECT_TRUE(screen.rows->log.empty());
  screen.table()->setAllowsSelectionDuringEditing(true);
  screen.tap(screen.at(0, 0, 150));
  EXPECT_EQ(screen.rows->log, (Log{"select 0.0"}));
}

TEST(Table, OnlyRowsInViewHaveCellsAndLeavingCellsAreReused) {
  std::vector<std::string> many;
  for (int i = 0; i < 40; ++i) many.push_back("Row " + std::to_string(i));
  Screen screen({many, {"D"}});
  auto table = screen.table();
  const auto shown = table->visibleCells().size();
  EXPECT_GT(shown, 5u);
  EXPECT_LT(shown, 15u);
  table->scrollToRowAtIndexPath(ip(0, 30), UITableViewScrollPositionTop, false);
  screen.window->layoutIfNeeded();
  EXPECT_EQ(table->contentOffset().y, table->rectForRowAtIndexPath(ip(0, 30)).origin.y);
  EXPECT_GT(screen.rows->reused, 0);
  ASSERT_NE(table->cellForRowAtIndexPath(ip(0, 30)), nullptr);
  EXPECT_EQ(table->cellForRowAtIndexPath(ip(0, 30))->textLabel()->text(), "Row 30");
  EXPECT_EQ(table->cellForRowAtIndexPath(ip(0, 0)), nullptr);
  // The last row is scrolled only as far as the content goes.
  table->scrollToRowAtIndexPath(ip(1, 0), UITableViewScrollPositionTop, false);
  EXPECT_EQ(table->contentOffset().y, table->contentSize().height - table->bounds().size.height);

  // However the cells came and went, a dump lists them top to bottom.
  table->scrollToRowAtIndexPath(ip(0, 20), UITableViewScrollPositionTop, false);
  // Going back from 20 to 15 brings in rows above cells that are already there, so the order in
  // which cells arrived can differ from their order on screen.
  table->scrollToRowAtIndexPath(ip(0, 15), UITableViewScrollPositionTop, false);
  screen.window->layoutIfNeeded();
  std::vector<int> listed;
  const std::string text = kg::ui::dumpText(*screen.window);
  for (auto at = text.find("cell \"Row "); at != std::string::npos;
       at = text.find("cell \"Row ", at + 1)) {
    // The search text is 10 characters long, so the number starts right after it, and stoi stops
    // at the closing quote. Numbers are compared because as text "10" would sort before "9".
    listed.push_back(std::stoi(text.substr(at + 10)));
  }
  // A short or empty list would count as sorted and prove nothing.
  ASSERT_GT(listed.size(), 5u) << text;
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end())) << text;
}

TEST(Table, CellsASourceNeverTakesBackDoNotPileUpAcrossReloads) {
  Screen screen({{"A", "B", "C"}, {"D"}});
  screen.rows->makesEveryCell = true;
  auto table = screen.table();
  for (int i = 0; i < 20; ++i) table->reloadData();
  // Four rows are shown, so at most 8 cells may be alive. A table that kept each cell it put aside
  // for reuse would pass this limit as the reloads add up.
  const auto alive = std::count_if(screen.rows->made.begin(), screen.rows->made.end(),
                                   [](const auto& cell) { return !cell.expired(); });
  // Those shown, and at most as many waiting to be reused.
  EXPECT_LE(alive, 2 * static_cast<long>(table->visibleCells().size()));
  EXPECT_EQ(table->visibleCells().size(), 4u);
}

TEST(TableCell, StylesDescribeTheirTextsAndAccessories) {
  struct Case {
    UITableViewCellStyle style;
    UITableViewCellAccessoryType accessory;
    const char* line;
  };
  for (const auto& c : std::vector<Case>{
           {UITableViewCellStyleDefault, UITableViewCellAccessoryDisclosureIndicator,
            "cell \"Title\" disclosure"},
           {UITableViewCellStyleValue1, UITableViewCellAccessoryCheckmark,
            "cell \"Title\" \"Detail\" checkmark"},
           {UITableViewCellStyleSubtitle, UITableViewCellAccessoryDetailDisclosureButton,
            "cell \"Title\" \"Detail\" detail button"},
           {UITableViewCellStyleValue2, UITableViewCellAccessoryNone, "cell \"Title\" \"Detail\""},
       }) {
    auto cell = kg::initWith<UITableViewCell>(&UITableViewCell::initWithStyle, c.style,
                                              std::string("Cell"));
    cell->textLabel()->setText("Title");
    // The default style has no detail label and returns null for it.
    if (cell->detailTextLabel()) cell->detailTextLabel()->setText("Detail");
    EXPECT_EQ(cell->detailTextLabel() == nullptr, c.style == UITableViewCellStyleDefault);
    cell->setAccessoryType(c.accessory);
    cell->layoutIfNeeded();
    // The dump gives the texts in quotes and then the accessory, which adds no word when there is
    // none.
    EXPECT_EQ(cell->dumpText()->text, c.line);
  }
}

TEST(TableCell, AValue1TitleGivesWayToItsDetail) {
  auto cell = kg::initWith<UITableViewCell>(&UITableViewCell::initWithStyle,
                                            UITableViewCellStyleValue1, std::string("Cell"));
  cell->setFrame(CGRectMake(0, 0, 300, 44));
  cell->textLabel()->setText("Camera App");
  cell->layoutIfNeeded();
  const double alone = cell->textLabel()->frame().size.width;
  cell->detailTextLabel()->setText("Camera (Default)");
  // Marks the layout as out of date, so that the next call works with the new detail text.
  cell->setNeedsLayout();
  cell->layoutIfNeeded();
  const CGRect title = cell->textLabel()->frame();
  const CGRect detail = cell->detailTextLabel()->frame();
  EXPECT_LT(title.size.width, alone - 100) << "room for the detail";
  EXPECT_EQ(detail.size.width, alone) << "the detail is right-aligned across the row";
}

TEST(Switch, ATapFlipsItAndSendsValueChangedButCodeSendsNothing) {
  auto window = kg::test::makeWindow();
  auto toggle = kg::initWithFrame<UISwitch>(CGRectMake(100, 100, 10, 10));
  // The switch keeps its own width whatever frame it is given, here 79 instead of 10.
  EXPECT_EQ(toggle->frame().size.width, 79);
  window->addSubview(toggle);
  struct Target {
    std::vector<bool> seen;
    void changed(const id& sender) {
      // Read from within the action, the value shows that the state flips before the event goes
      // out.
      seen.push_back(std::static_pointer_cast<UISwitch>(sender)->isOn());
    }
  };
  auto target = std::make_shared<Target>();
  toggle->addTarget(target, &Target::changed, UIControlEventValueChanged);
  // Turned on in code first, so the tap below has to turn it off.
  toggle->setOn(true, true);
  EXPECT_TRUE(target->seen.empty());
  kg::ui::tap(*window, kg::test::centreInWindow(toggle));
  EXPECT_EQ(target->seen, (std::vector<bool>{false}));
  EXPECT_EQ(toggle->dumpText()->text, "switch off");
}

}  // namespace

namespace {

// applyCellLayout builds the listed subviews into the cell's content view and files those with an
// "outlet" under that name, which is how callers reach them. The height at the top level becomes
// the cell's own, here 90.
TEST(CellLayout, SubviewsWithFramesFontsColoursAndOutlets) {
  using plist::Array;
  using plist::Dictionary;
  using plist::Value;
  auto frame = [](double x, double y, double w, double h) { return Value(Array{x, y, w, h}); };
  const Value layout(
      Dictionary{{"height", 90.0},
                 {"subviews",
                  Array{Dictionary{{"class", "UIImageView"},
                                   {"frame", frame(5, 5, 80, 80)},
                                   {"outlet", "previewIcon"},
                                   {"cornerRadius", 5.0}},
                        Dictionary{{"class", "UILabel"},
                                   {"frame", frame(95, 5, 200, 22)},
                                   {"outlet", "cellThemeLabel"},
                                   {"font", Dictionary{{"name", "Helvetica-Bold"}, {"size", 17.0}}},
                                   {"textColor", "1A2B3C"},
                                   {"text", "Frost"}}}}});
  auto cell = kg::initWith<UITableViewCell>(&UITableViewCell::initWithStyle,
                                            UITableViewCellStyleDefault, std::string("CustomCell"));
  kg::ui::Outlets outlets;
  ASSERT_EQ(kg::ui::applyCellLayout(*cell, layout, outlets), kg::Outcome::done());
  EXPECT_EQ(cell->frame().size.height, 90);
  // The lookup throws if the name is missing, and the cast gives null if the view is no label.
  auto label = std::dynamic_pointer_cast<UILabel>(outlets.at("cellThemeLabel"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->superview(), cell->contentView());
  EXPECT_EQ(label->text(), "Frost");
  EXPECT_EQ(label->font()->fontName(), "Helvetica-Bold");
  // The first two hex digits are the red part: 1A is 26, so red is 26 / 255, about 0.102.
  EXPECT_NEAR(label->textColor()->red(), 0x1A / 255.0, 1e-9);
  EXPECT_EQ(outlets.at("previewIcon")->layer()->cornerRadius(), 5);

  // Layouts that cannot be used are reported through the outcome. An unknown class is named in the
  // message, a subview without a frame fails instead of getting a default one, and so does a
  // layout name that cannot be found.
  const Value unknown(Dictionary{
      {"subviews", Array{Dictionary{{"class", "UIWebView"}, {"frame", frame(0, 0, 1, 1)}}}}});
  EXPECT_EQ(kg::ui::applyCellLayout(*cell, unknown, outlets),
            kg::Outcome::refused("The layout names an unknown class \"UIWebView\"."));
  const Value noFrame(Dictionary{{"subviews", Array{Dictionary{{"class", "UILabel"}}}}});
  EXPECT_FALSE(kg::ui::applyCellLayout(*cell, noFrame, outlets));
  EXPECT_FALSE(kg::ui::loadCellLayout(*cell, "NoSuchLayout", outlets));
}

}  // namespace
