/*
 * Shows rows in sections, making cells just for those that meet the visible bounds. measure asks
 * the data source and delegate for counts, heights and titles and stores each section's positions;
 * tile then recycles cells that left and makes those that arrived. Changes that affect positions
 * clear measured_, and the next layout measures again. Cells pass their touches to the cellTouch
 * methods, which share press_ and turn them into a selection, a reorder, a swipe to delete or an
 * editing tap. Callers of the geometry methods rely on measure having run.
 */
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIDevice.h>
#include <UIKit/UITableView.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "DrawingStyles.h"
#include "NavigationButton.h"

namespace {
// The space above a grouped table's first section and below each.
constexpr double kGroupInset = 10;
// How far a finger must go sideways, and the most it may stray up or down, for a swipe.
constexpr double kSwipeDistance = 20;
const kg::ui::RGBA kGroupTitle{0.3, 0.34, 0.42, 1};

// Text for grouped headers and footers, with a white shadow one point below. A line count of 0
// sets no limit.
kg::ui::TextStyle titleStyle(double size, bool bold, UITextAlignment alignment, int lines) {
  auto style = kg::ui::panelTextStyle(size, bold, kGroupTitle, {1, 1, 1, 1});
  style.shadowOffset = {0, 1};
  style.alignment = alignment;
  style.numberOfLines = lines;
  return style;
}
}  // namespace

// Delete is offered just in editing mode. A swipe outside it asks the same question, so a delegate
// has to return the delete style itself for swiping to work.
UITableViewCellEditingStyle UITableViewDelegate::editingStyleForRowAtIndexPath(
    TableRef tableView, const NSIndexPath& /*indexPath*/) {
  return tableView && tableView->isEditing() ? UITableViewCellEditingStyleDelete
                                             : UITableViewCellEditingStyleNone;
}

// Where the footer begins. A section without rows ends at its header's bottom.
double UITableView::Section::rowsBottom() const {
  return rowTops.empty() ? top + headerHeight : rowTops.back() + rowHeights.back();
}

bool UITableView::initWithFrame(const CGRect& frame) {
  return initWithFrame(frame, UITableViewStylePlain);
}

bool UITableView::initWithFrame(const CGRect& frame, UITableViewStyle style) {
  if (!UIScrollView::initWithFrame(frame)) return false;
  style_ = style;
  setAlwaysBounceVertical(true);
  // Rows see a touch at once, so that a grip or a sideways swipe is theirs
  // before a drag could become a scroll.
  setDelaysContentTouches(false);
  return true;
}

// The data source and delegate calls take a shared pointer to the table, so the table must itself
// be owned by one.
std::shared_ptr<UITableView> UITableView::self() const {
  return std::const_pointer_cast<UITableView>(
      std::static_pointer_cast<const UITableView>(shared_from_this()));
}

void UITableView::setDataSource(std::weak_ptr<UITableViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  // The new source is not asked for anything yet; the next layout measures.
  measured_ = false;
  setNeedsLayout();
}

// Stored twice: here for the table's own questions, and in the scroll view so that the same object
// hears of scrolling. An expired pointer clears the scroll view's delegate as well.
void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate) {
  delegate_ = delegate;
  if (auto strong = delegate.lock()) {
    UIScrollView::setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(strong));
  } else {
    UIScrollView::setDelegate({});
  }
  measured_ = false;
  setNeedsLayout();
}

void UITableView::setRowHeight(double height) {
  rowHeight_ = height;
  measured_ = false;
  setNeedsLayout();
}

// The old view is removed before the new one is stored, or it would stay among the subviews with
// nothing to remove it. The new one gets its place from measure, which keeps its height and
// stretches its width.
void UITableView::setTableHeaderView(std::shared_ptr<UIView> view) {
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(view);
  if (tableHeaderView_) addSubview(tableHeaderView_);
  measured_ = false;
  setNeedsLayout();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(view);
  if (tableFooterView_) addSubview(tableFooterView_);
  measured_ = false;
  setNeedsLayout();
}

double UITableView::contentWidth() const {
  return bounds().size.width;
}

// A tablet's wide grouped tables stand farther in from the sides.
double UITableView::groupMargin() const {
  // Plain tables have none. A grouped table on a tablet gets 45 when at least 400 wide, so one 768
  // wide gets 45 and one 320 wide gets 10.
  if (style_ != UITableViewStyleGrouped) return 0;
  const bool pad = UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad;
  return pad && contentWidth() >= 400 ? 45 : 10;
}

// A grouped first section has 10 points more above it: 46 with a title, 10 without. Later grouped
// sections take 36 or 0, plain ones 22 or 0.
double UITableView::defaultHeaderHeight(const std::string& title, bool first) const {
  if (style_ == UITableViewStylePlain) return title.empty() ? 0 : 22;
  return (first ? kGroupInset : 0) + (title.empty() ? 0 : 36);
}

// Grouped footers grow with their text, estimated since there is no drawing context here. In a
// phone table 320 wide the room is 320 - 20 - 20 = 280; a title estimated at 700 takes 700 * 0.8 /
// 280 = 2 lines, so the height is 2 * 19 + 18 = 56.
double UITableView::defaultFooterHeight(const std::string& title) const {
  if (style_ == UITableViewStylePlain) return title.empty() ? 0 : 22;
  if (title.empty()) return kGroupInset;
  const double room = std::max(40.0, contentWidth() - 2 * groupMargin() - 20);
  // Each line the title breaks itself wraps on its own.
  double lines = 0;
  size_t start = 0;
  // The comparison includes the end of the string, so text after a final line break counts as an
  // empty line: "a" and a break make two. When no break is left, the search result is cut to the
  // size and the loop ends after that piece.
  while (start <= title.size()) {
    size_t end = std::min(title.find('\n', start), title.size());
    std::string line = title.substr(start, end - start);
    lines += std::max(1.0, std::ceil(kg::ui::estimatedTextWidth(line, 15) * 0.8 / room));
    start = end + 1;
  }
  return lines * 19 + 18;
}

// Walks the table from top to bottom with y as the running edge: table header, then each section's
// header, rows and footer, then the table footer. What y reaches at the end is the content height.
// Everything is asked anew, so results from an earlier pass never mix with these.
void UITableView::measure() {
  // The delegate may hand out new views this time, so the old ones leave the table before their
  // sections are forgotten.
  for (auto& section : sections_) {
    if (section.headerView) section.headerView->removeFromSuperview();
    if (section.footerView) section.footerView->removeFromSuperview();
  }
  sections_.clear();
  auto source = dataSource();
  auto delegate = tableDelegate();
  auto me = self();
  double y = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
  if (tableHeaderView_) {
    tableHeaderView_->setFrame(CGRectMake(0, 0, contentWidth(), y));
  }
  // No source gives no sections, and a negative count is read as none.
  const int count = source ? std::max(0, source->numberOfSectionsInTableView(me)) : 0;
  for (int s = 0; s < count; ++s) {
    Section section;
    section.header = source->titleForHeaderInSection(me, s);
    section.footer = source->titleForFooterInSection(me, s);
    if (delegate) {
      section.headerView = delegate->viewForHeaderInSection(me, s);
      section.footerView = delegate->viewForFooterInSection(me, s);
    }
    section.top = y;
    // A negative height from the delegate, or no delegate, means that it leaves the choice to the
    // table: the view's own height if there is one, else the default for the title. Zero is a real
    // answer and hides the header. Footers and rows follow the same rule, with rowHeight_ for
    // rows.
    double header = delegate ? delegate->heightForHeaderInSection(me, s) : -1;
    if (header < 0) {
      header = section.headerView ? section.headerView->frame().size.height
                                  : defaultHeaderHeight(section.header, s == 0);
    }
    section.headerHeight = header;
    y += header;
    const int rows = std::max(0, source->numberOfRowsInSection(me, s));
    for (int r = 0; r < rows; ++r) {
      double height =
          delegate ? delegate->heightForRowAtIndexPath(me, NSIndexPath::indexPathForRow(r, s)) : -1;
      if (height < 0) height = rowHeight_;
      // Tops are kept in the table's coordinates and not relative to the section, so a row's
      // rectangle needs no adding up.
      section.rowTops.push_back(y);
      section.rowHeights.push_back(height);
      y += height;
    }
    double footer = delegate ? delegate->heightForFooterInSection(me, s) : -1;
    if (footer < 0) {
      footer = section.footerView ? section.footerView->frame().size.height
                                  : defaultFooterHeight(section.footer);
    }
    section.footerHeight = footer;
    y += footer;
    if (section.headerView) {
      section.headerView->setFrame(CGRectMake(0, section.top, contentWidth(), header));
      addSubview(section.headerView);
    }
    if (section.footerView) {
      // The footer's height is already in y, so its top lies that much above.
      section.footerView->setFrame(CGRectMake(0, y - footer, contentWidth(), footer));
      addSubview(section.footerView);
    }
    sections_.push_back(std::move(section));
  }
  if (tableFooterView_) {
    const double h = tableFooterView_->frame().size.height;
    tableFooterView_->setFrame(CGRectMake(0, y, contentWidth(), h));
    y += h;
  }
  setContentSize({contentWidth(), y});
  measured_ = true;
}

// Checked against the last measurement and not against the data source, so the indexes it passes
// are good for sections_ and its row lists.
bool UITableView::valid(const NSIndexPath& path) const {
  return path.section() >= 0 && path.section() < numberOfSections() && path.row() >= 0 &&
         path.row() < numberOfRowsInSection(path.section());
}

int UITableView::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return 0;
  return static_cast<int>(sections_[section].rowTops.size());
}

// Rows are inset on both sides by the group margin: in a grouped phone table 320 wide they start
// at 10 and are 300 wide. A path that does not exist gives the zero rectangle.
CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& path) const {
  if (!valid(path)) return CGRectZero;
  const auto& section = sections_[path.section()];
  const double inset = groupMargin();
  return CGRectMake(inset, section.rowTops[path.row()], contentWidth() - 2 * inset,
                    section.rowHeights[path.row()]);
}

// Runs from the header's top to the footer's bottom.
CGRect UITableView::rectForSection(int s) const {
  if (s < 0 || s >= numberOfSections()) return CGRectZero;
  const auto& section = sections_[s];
  return CGRectMake(0, section.top, contentWidth(),
                    section.rowsBottom() + section.footerHeight - section.top);
}

CGRect UITableView::rectForHeaderInSection(int s) const {
  if (s < 0 || s >= numberOfSections()) return CGRectZero;
  return CGRectMake(0, sections_[s].top, contentWidth(), sections_[s].headerHeight);
}

CGRect UITableView::rectForFooterInSection(int s) const {
  if (s < 0 || s >= numberOfSections()) return CGRectZero;
  return CGRectMake(0, sections_[s].rowsBottom(), contentWidth(), sections_[s].footerHeight);
}

// Tests the inset row rectangles, so points on headers, footers or a grouped table's side margins
// give no path.
std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(const CGPoint& point) const {
  for (int s = 0; s < numberOfSections(); ++s) {
    for (int r = 0; r < numberOfRowsInSection(s); ++r) {
      if (CGRectContainsPoint(rectForRowAtIndexPath(NSIndexPath::indexPathForRow(r, s)), point)) {
        return NSIndexPath::indexPathForRow(r, s);
      }
    }
  }
  return std::nullopt;
}

// Finds shown cells only: a valid row that is scrolled out of view gives null, and callers have to
// check.
std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& path) const {
  auto found = cells_.find(path);
  return found == cells_.end() ? nullptr : found->second;
}

// Matched by address, since a cell does not store its path.
std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell) const {
  for (const auto& [path, shown] : cells_) {
    if (shown.get() == &cell) return path;
  }
  return std::nullopt;
}

// cells_ is kept sorted by path, so these come in order from top to bottom.
std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const {
  std::vector<std::shared_ptr<UITableViewCell>> cells;
  for (const auto& [path, cell] : cells_) cells.push_back(cell);
  return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() const {
  std::vector<NSIndexPath> paths;
  for (const auto& [path, cell] : cells_) paths.push_back(path);
  return paths;
}

// Takes a cell off the screen and keeps it for reuse. Cells without an identifier could not be
// asked for again, so they are let go.
void UITableView::recycle(const NSIndexPath& path) {
  auto found = cells_.find(path);
  if (found == cells_.end()) return;
  // A hold of its own, as the erase gives up the map's.
  auto cell = found->second;
  cells_.erase(found);
  cell->removeFromSuperview();
  if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

// Hands out the cell put away last and removes it from the pool, so no two rows get the same one.
// Null tells the source to make a new cell.
std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier) {
  auto found = pool_.find(identifier);
  if (found == pool_.end() || found->second.empty()) return nullptr;
  auto cell = found->second.back();
  found->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

// Brings a cell in line with the table's state for its row: editing look, confirmation, selection,
// group position and frame. A reused cell may carry all of these from another row, so each is set
// whether or not it applies.
void UITableView::configure(UITableViewCell& cell, const NSIndexPath& path) {
  auto source = dataSource();
  auto delegate = tableDelegate();
  auto me = self();
  UITableViewCell::EditingLook look;
  const bool editable = source && source->canEditRowAtIndexPath(me, path);
  if (editable) {
    look.style =
        delegate ? delegate->editingStyleForRowAtIndexPath(me, path)
                 : (editing_ ? UITableViewCellEditingStyleDelete : UITableViewCellEditingStyleNone);
    if (delegate) {
      look.indents = delegate->shouldIndentWhileEditingRowAtIndexPath(me, path);
      look.deleteTitle = delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(me, path);
    }
    look.reorders = source->canMoveRowAtIndexPath(me, path);
  }
  // The style shows a control at the cell's edge and belongs to editing mode. The delete title is
  // left in place, because a swipe confirms outside that mode.
  if (!editing_) look.style = UITableViewCellEditingStyleNone;
  cell.setEditingLook(look);
  cell.setEditing(editing_, false);
  cell.setShowingDeleteConfirmation(confirming_ == path);
  cell.setSelected(selected_ == path, false);
  using Position = UITableViewCell::GroupPosition;
  Position position = Position::Plain;
  if (style_ == UITableViewStyleGrouped) {
    const int rows = numberOfRowsInSection(path.section());
    // Tells the cell which of its corners belong to the group's outline. A lone row is both first
    // and last, so it is tested before the others.
    position = rows == 1                ? Position::Single
               : path.row() == 0        ? Position::Top
               : path.row() == rows - 1 ? Position::Bottom
                                        : Position::Middle;
  }
  cell.setGroupPosition(position);
  cell.setFrame(rectForRowAtIndexPath(path));
  cell.setNeedsLayout();
}

std::shared_ptr<UITableViewCell> UITableView::makeCell(const NSIndexPath& path) {
  auto source = dataSource();
  auto cell = source ? source->cellForRowAtIndexPath(self(), path) : nullptr;
  if (!cell) return nullptr;
  // Below the headers and footers, in row order, as a dump should list them.
  const auto below = std::distance(cells_.begin(), cells_.lower_bound(path));
  // Entered before configure calls out to the source and delegate, so lookups by path or by cell
  // already find it.
  cells_[path] = cell;
  // The index is the number of shown rows before this one: with rows 2, 3 and 4 shown, row 5 goes
  // in at 3 and row 1 at 0.
  insertSubview(cell, static_cast<int>(below));
  configure(*cell, path);
  return cell;
}

// Makes the shown cells match the visible bounds. Leaving rows are recycled before new ones are
// made, so that a source can reuse them in the same pass.
void UITableView::tile() {
  // Adding cells and asking the source can lead back here; the inner call returns, since changing
  // cells_ during the loops below would break them.
  if (tiling_) return;
  tiling_ = true;
  if (!measured_) measure();
  const CGRect visible = bounds();
  // Gathered first and recycled afterwards, because recycle erases from the map being walked.
  std::vector<NSIndexPath> leaving;
  for (const auto& [path, cell] : cells_) {
    if (!valid(path) || !CGRectIntersectsRect(rectForRowAtIndexPath(path), visible)) {
      // A row being dragged stays even when its own place has scrolled away, or the finger would
      // lose its cell.
      if (!(press_ && press_->reordering && press_->row == path)) leaving.push_back(path);
    }
  }
  for (const auto& path : leaving) recycle(path);
  // Rows already shown follow a new width (the device turned).
  for (const auto& [path, cell] : cells_) {
    // The dragged cell follows the finger, so its frame is not put back to the row's.
    if (press_ && press_->reordering && press_->row == path) continue;
    const CGRect row = rectForRowAtIndexPath(path);
    if (!(cell->frame() == row)) cell->setFrame(row);
  }
  for (int s = 0; s < numberOfSections(); ++s) {
    for (int r = 0; r < numberOfRowsInSection(s); ++r) {
      const auto path = NSIndexPath::indexPathForRow(r, s);
      if (cells_.count(path)) continue;
      if (CGRectIntersectsRect(rectForRowAtIndexPath(path), visible)) makeCell(path);
    }
  }
  // No pass takes back more cells than the table shows; the rest, which a
  // source that makes every cell anew leaves at each reload, would pile up.
  for (auto& [identifier, waiting] : pool_) {
    // With 10 cells on screen, at most 10 are kept for each identifier.
    if (waiting.size() > cells_.size()) waiting.resize(cells_.size());
  }
  tiling_ = false;
}

// Puts the shown cells in the pool, measures again and tiles from nothing. Recycling comes first
// because the paths refer to the old rows. Selection and confirmation are kept by position where
// that row still exists, and a touch under way is forgotten.
void UITableView::reloadData() {
  std::vector<NSIndexPath> shown;
  for (const auto& [path, cell] : cells_) shown.push_back(path);
  for (const auto& path : shown) recycle(path);
  press_.reset();
  measure();
  if (selected_ && !valid(*selected_)) selected_.reset();
  if (confirming_ && !valid(*confirming_)) confirming_.reset();
  tile();
}

// Reloads and insertions of single rows or sections come down to a full reload, so the data source
// has to hold the new data before the call.
void UITableView::reloadSections(const std::vector<int>& /*sections*/,
                                 UITableViewRowAnimation /*animation*/) {
  reloadData();
}

void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& /*indexPaths*/,
                                         UITableViewRowAnimation /*animation*/) {
  reloadData();
}

void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& /*indexPaths*/,
                                         UITableViewRowAnimation /*animation*/) {
  reloadData();
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                                         UITableViewRowAnimation /*animation*/) {
  for (const auto& path : indexPaths) {
    // reloadData keeps a path that is still valid, and after a deletion the same path names the
    // row that moved up. Clearing it here keeps that row from appearing selected or asking to be
    // deleted.
    if (confirming_ == path) confirming_.reset();
    if (selected_ == path) selected_.reset();
  }
  reloadData();
}

void UITableView::layoutSubviews() {
  if (!measured_) measure();
  tile();
}

// Scrolling is a change of bounds, so new rows are brought in here. A new width also makes the
// measurements stale, as margins and wrapped footers depend on it. The base call comes first and
// tells the delegate of the scroll before the tiling here.
void UITableView::setBounds(const CGRect& bounds) {
  const bool resized = bounds.size.width != this->bounds().size.width;
  UIScrollView::setBounds(bounds);
  if (resized) measured_ = false;
  if (measured_ || resized) tile();
}

void UITableView::setFrame(const CGRect& frame) {
  // Measured anew before the layout that the new size runs.
  if (frame.size.width != this->frame().size.width) measured_ = false;
  UIScrollView::setFrame(frame);
  if (!measured_) setNeedsLayout();
}

// Moves the selection and its highlight without telling the delegate; tapRow does that. A missing
// or invalid path just clears the old selection.
void UITableView::selectRowAtIndexPath(const std::optional<NSIndexPath>& path, bool animated,
                                       UITableViewScrollPosition scrollPosition) {
  if (selected_) {
    if (auto cell = cellForRowAtIndexPath(*selected_)) cell->setSelected(false, animated);
  }
  selected_ = path && valid(*path) ? path : std::nullopt;
  if (!selected_) return;
  if (auto cell = cellForRowAtIndexPath(*selected_)) cell->setSelected(true, animated);
  if (scrollPosition != UITableViewScrollPositionNone) {
    scrollToRowAtIndexPath(*selected_, scrollPosition, animated);
  }
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& path, bool animated) {
  if (auto cell = cellForRowAtIndexPath(path)) cell->setSelected(false, animated);
  if (selected_ == path) selected_.reset();
}

// For a row at 500 that is 44 high in a view 400 high, the top position gives 500, the middle 500
// + 22 - 200 = 322 and the bottom 544 - 400 = 144. Without a position it scrolls the least
// distance that shows the row.
void UITableView::scrollToRowAtIndexPath(const NSIndexPath& path,
                                         UITableViewScrollPosition position, bool animated) {
  // Needed before valid, which would reject every row of a table not measured yet.
  if (!measured_) measure();
  if (!valid(path)) return;
  const CGRect row = rectForRowAtIndexPath(path);
  const double h = bounds().size.height;
  if (position == UITableViewScrollPositionNone) {
    scrollRectToVisible(row, animated);
    return;
  }
  double y = row.origin.y;
  if (position == UITableViewScrollPositionMiddle) y = row.origin.y + row.size.height / 2 - h / 2;
  if (position == UITableViewScrollPositionBottom) y = row.origin.y + row.size.height - h;
  // Rows near the end cannot reach the top: with content 700 high in that view, 500 becomes 300.
  // Content shorter than the view stays at 0.
  y = std::clamp(y, 0.0, std::max(0.0, contentSize().height - h));
  setContentOffset({contentOffset().x, y}, animated);
}

// Closes an open delete confirmation and updates the shown cells. Rows that come in later take the
// mode from configure.
void UITableView::setEditing(bool editing, bool animated) {
  editing_ = editing;
  confirming_.reset();
  for (const auto& [path, cell] : cells_) {
    configure(*cell, path);
    cell->setEditing(editing, animated);
  }
}

void UITableView::endConfirmation() {
  if (!confirming_) return;
  if (auto cell = cellForRowAtIndexPath(*confirming_)) cell->setShowingDeleteConfirmation(false);
  confirming_.reset();
}

// Once a grip or a swipe has the touch, the table does not give it to scrolling, even though a
// cell is no control.
bool UITableView::touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view) {
  if (press_ && (press_->reordering || press_->swiped)) return false;
  return UIScrollView::touchesShouldCancelInContentView(view);
}

// Starts a press, with the point in the cell's own coordinates. A touch on the grip begins a
// reorder at once and raises the cell above its neighbours so that it passes over them.
void UITableView::cellTouchBegan(UITableViewCell& cell, const CGPoint& point) {
  auto path = indexPathForCell(cell);
  if (!path) return;
  press_ = Press{*path, point};
  if (CGRectContainsPoint(cell.reorderControlRect(), point)) {
    press_->reordering = true;
    bringSubviewToFront(std::static_pointer_cast<UIView>(cell.shared_from_this()));
    return;
  }
  const bool selectable = allowsSelection_ && (!editing_ || allowsSelectionDuringEditing_);
  // No highlight while a delete button is out, since the tap then closes or commits it and selects
  // nothing.
  if (selectable && !confirming_ && !CGRectContainsPoint(cell.editingControlRect(), point)) {
    cell.setHighlighted(true, false);
  }
}

// Follows the finger: a reorder moves the cell, and otherwise the distance from the start decides
// between a tap, a scroll and a swipe.
void UITableView::cellTouchMoved(UITableViewCell& cell, const CGPoint& point,
                                 const CGPoint& inTable) {
  if (!press_) return;
  if (press_->reordering) {
    CGRect frame = cell.frame();
    // Centres the cell on the finger, using the point in table coordinates because the cell itself
    // is moving.
    frame.origin.y = inTable.y - frame.size.height / 2;
    cell.setFrame(frame);
    return;
  }
  const double dx = point.x - press_->start.x, dy = point.y - press_->start.y;
  if (std::abs(dx) > 10 || std::abs(dy) > 10) {
    // Stays set even if the finger comes back, so a press that once strayed more than 10 points
    // does not end as a tap.
    press_->moved = true;
    cell.setHighlighted(false, false);
  }
  // A swipe goes at least 20 points sideways, either way, and no more than 20 up or down: 25
  // across and 5 down counts, 25 across and 30 down does not.
  if (editing_ || press_->swiped || std::abs(dx) < kSwipeDistance ||
      std::abs(dy) > kSwipeDistance) {
    return;
  }
  auto source = dataSource();
  auto delegate = tableDelegate();
  auto me = self();
  if (!source || !source->canEditRowAtIndexPath(me, press_->row)) return;
  const auto style = delegate ? delegate->editingStyleForRowAtIndexPath(me, press_->row)
                              : UITableViewCellEditingStyleNone;
  if (style != UITableViewCellEditingStyleDelete) return;
  // An earlier row's button goes away before confirming_ moves on, so no more than one row asks at
  // a time.
  endConfirmation();
  press_->swiped = true;
  confirming_ = press_->row;
  configure(cell, press_->row);
  cell.layoutIfNeeded();
}

// Finds the row a dragged cell would take at height y. Slots are counted with the dragged row left
// out, and a slot is chosen when y is above the middle of the row there. With rows 44 high from 0,
// dragging row 0 to y 100 passes row 1, whose middle is 66, but not row 2 at 110, so the result is
// row 1.
NSIndexPath UITableView::proposedDrop(const NSIndexPath& from, double y) const {
  for (int s = 0; s < numberOfSections(); ++s) {
    const auto& section = sections_[s];
    int slot = 0;
    for (int r = 0; r < numberOfRowsInSection(s); ++r) {
      if (s == from.section() && r == from.row()) continue;
      if (y < section.rowTops[r] + section.rowHeights[r] / 2) {
        return NSIndexPath::indexPathForRow(slot, s);
      }
      ++slot;
    }
    const bool last = s + 1 == numberOfSections();
    if (last) return NSIndexPath::indexPathForRow(slot, s);
    const auto& next = sections_[s + 1];
    // Between two sections the limit is halfway from the last row's bottom to the next section's
    // first row. With the rows ending at 200 and the next header taking 210 to 246, it lies at
    // 223.
    const double boundary = (section.rowsBottom() + next.top + next.headerHeight) / 2;
    if (y < boundary) return NSIndexPath::indexPathForRow(slot, s);
  }
  return from;
}

// The counterpart of proposedDrop: a point where letting go would put the dragged row at the given
// path. It counts slots the same way, without the dragged row.
CGPoint UITableView::reorderDropPoint(const NSIndexPath& from, const NSIndexPath& to) const {
  double y = 0;
  if (to.section() >= 0 && to.section() < numberOfSections()) {
    const auto& section = sections_[to.section()];
    std::vector<int> remaining;
    for (int r = 0; r < numberOfRowsInSection(to.section()); ++r) {
      if (!(to.section() == from.section() && r == from.row())) remaining.push_back(r);
    }
    if (to.row() < static_cast<int>(remaining.size())) {
      // Two points below a row's top is in its upper half, which puts the dragged row before it.
      // Past the last row, two points above its bottom is used instead, and a section left empty
      // takes a point just below its header.
      y = section.rowTops[remaining[to.row()]] + 2;
    } else if (!remaining.empty()) {
      const int r = remaining.back();
      y = section.rowTops[r] + section.rowHeights[r] - 2;
    } else {
      y = section.top + section.headerHeight + 1;
    }
  }
  // Placed 20 points in from the right edge, and given in window coordinates.
  return convertPointToView({contentWidth() - 20, y}, nullptr);
}

// Decides what a finished touch meant, with the first match winning: a drop, a swipe or stray
// movement, an open confirmation, the editing control, the detail button and last a plain tap on
// the row.
void UITableView::cellTouchEnded(UITableViewCell& cell, const CGPoint& point,
                                 const CGPoint& inTable) {
  if (!press_) return;
  // Copied and cleared before anything is called, because the source or delegate may reload the
  // table, and press_ must not outlast the touch.
  const Press press = *press_;
  press_.reset();
  cell.setHighlighted(false, false);
  auto source = dataSource();
  auto delegate = tableDelegate();
  auto me = self();
  if (press.reordering) {
    NSIndexPath target = proposedDrop(press.row, inTable.y);
    if (delegate)
      target = delegate->targetIndexPathForMoveFromRowAtIndexPath(me, press.row, target);
    // The source moves its data before the reload reads it. The reload also runs when nothing
    // moved, which puts the dragged cell back in its place.
    if (source && target != press.row) source->moveRowAtIndexPath(me, press.row, target);
    reloadData();
    return;
  }
  if (press.swiped || press.moved) return;
  if (confirming_) {
    // Copied, as endConfirmation clears it. While a delete button is out, a tap on it deletes and
    // a tap anywhere else just closes it.
    const NSIndexPath row = *confirming_;
    const bool commit = row == press.row && CGRectContainsPoint(cell.deleteButtonRect(), point);
    endConfirmation();
    if (commit && source) source->commitEditingStyle(me, UITableViewCellEditingStyleDelete, row);
    return;
  }
  if (CGRectContainsPoint(cell.editingControlRect(), point)) {
    // Inserting happens at once; the delete control first brings out the confirmation button.
    if (cell.editingLook().style == UITableViewCellEditingStyleInsert) {
      if (source) source->commitEditingStyle(me, UITableViewCellEditingStyleInsert, press.row);
    } else {
      confirming_ = press.row;
      cell.setShowingDeleteConfirmation(true);
      cell.layoutIfNeeded();
    }
    return;
  }
  // In editing mode a touch on the accessory counts as a tap on the row.
  const bool detail =
      cell.accessoryType() == UITableViewCellAccessoryDetailDisclosureButton && !editing_;
  if (detail && CGRectContainsPoint(cell.accessoryRect(), point)) {
    if (delegate) delegate->accessoryButtonTappedForRowWithIndexPath(me, press.row);
    return;
  }
  tapRow(press.row);
}

void UITableView::cellTouchCancelled(UITableViewCell& cell) {
  cell.setHighlighted(false, false);
  // A reorder that is broken off tells the source nothing; configure sets the cell's frame back to
  // its row.
  if (press_ && press_->reordering) configure(cell, press_->row);
  press_.reset();
}

// The delegate may turn the selection down by returning no path, or send it to another row, which
// has to exist. It hears of the selection after the table has made it, so the selected row is
// already right when it asks.
void UITableView::tapRow(const NSIndexPath& path) {
  if (!allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_)) return;
  auto delegate = tableDelegate();
  auto me = self();
  std::optional<NSIndexPath> target = path;
  if (delegate) target = delegate->willSelectRowAtIndexPath(me, path);
  if (!target || !valid(*target)) return;
  selectRowAtIndexPath(target, false, UITableViewScrollPositionNone);
  if (delegate) delegate->didSelectRowAtIndexPath(me, *target);
}

void UITableView::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  using kg::ui::RGBA;
  if (style_ == UITableViewStyleGrouped) {
    context.setFillColor(RGBA{0.773, 0.8, 0.831, 1});
    context.fillRect(rect);
    // The pinstripes, fixed to the content.
    context.setFillColor(RGBA{0.81, 0.835, 0.86, 1});
    // Starts at the multiple of 7 at or before the left edge, so the stripes stay put whatever
    // part is drawn: an edge at 10 starts from 7.
    const double start = std::floor(rect.origin.x / 7) * 7;
    for (double x = start; x < rect.origin.x + rect.size.width; x += 7) {
      context.fillRect(CGRectMake(x, rect.origin.y, 3, rect.size.height));
    }
  } else {
    context.setFillColor(RGBA{1, 1, 1, 1});
    context.fillRect(rect);
  }
  const double w = contentWidth();
  for (const auto& section : sections_) {
    const double headerTop = section.top + section.headerHeight;
    // A section with a header view of its own shows that instead, so its title is not drawn
    // beneath it. Footers do the same.
    if (!section.header.empty() && !section.headerView) {
      if (style_ == UITableViewStyleGrouped) {
        // Placed from the header's bottom and not its top, since the first section has extra space
        // above. The text box ends 6 points above the rows.
        context.drawText(
            section.header, titleStyle(17, true, UITextAlignmentLeft, 1),
            CGRectMake(groupMargin() + 9, headerTop - 32, w - 2 * groupMargin() - 18, 26));
      } else {
        const auto bar = CGRectMake(0, section.top, w, section.headerHeight);
        kg::ui::fillVerticalGradient(context, UIBezierPath::bezierPathWithRect(bar), bar,
                                     {0.56, 0.6, 0.65, 1}, {0.72, 0.75, 0.78, 1});
        auto style = kg::ui::panelTextStyle(17, true, {1, 1, 1, 1}, {0, 0, 0, 0.4});
        style.alignment = UITextAlignmentLeft;
        style.numberOfLines = 1;
        context.drawText(section.header, style, CGRectMake(12, section.top, w - 24, 22));
      }
    }
    if (!section.footer.empty() && !section.footerView) {
      const double footerTop = section.rowsBottom();
      if (style_ == UITableViewStyleGrouped) {
        // Leaves 6 points above and 8 below, so the height of 56 worked out for two lines leaves
        // 42 for the text.
        context.drawText(section.footer, titleStyle(15, false, UITextAlignmentCenter, 0),
                         CGRectMake(groupMargin() + 10, footerTop + 6, w - 2 * groupMargin() - 20,
                                    section.footerHeight - 14));
      } else {
        auto style = kg::ui::panelTextStyle(15, false, {0.3, 0.3, 0.3, 1}, {});
        context.drawText(section.footer, style, CGRectMake(12, footerTop, w - 24, 22));
      }
    }
  }
}

void UITableView::dumpFields(kg::ui::DumpFields& fields) const {
  UIScrollView::dumpFields(fields);
  fields.add("style", style_);
  fields.add("editing", editing_);
  std::vector<std::string> headers, footers;
  for (const auto& section : sections_) {
    headers.push_back(section.header);
    footers.push_back(section.footer);
  }
  fields.add("sectionHeaders", headers);
  fields.add("sectionFooters", footers);
  // Written as a JSON array by hand: sections of 3 and 5 rows give [3, 5].
  std::string counts = "[";
  for (int s = 0; s < numberOfSections(); ++s) {
    counts += (s ? ", " : "") + std::to_string(numberOfRowsInSection(s));
  }
  fields.addJSON("rowCounts", counts + "]");
}

// One line with the style, the mode and the titles that are set; an ungrouped table without titles
// reads "table (plain)".
std::optional<kg::ui::TextLine> UITableView::dumpText() const {
  std::string text = style_ == UITableViewStyleGrouped ? "table (grouped" : "table (plain";
  text += editing_ ? ", editing)" : ")";
  for (const auto& section : sections_) {
    if (!section.header.empty()) text += " header " + kg::ui::quotedText(section.header);
    if (!section.footer.empty()) text += " footer " + kg::ui::quotedText(section.footer);
  }
  return kg::ui::TextLine{text};
}
