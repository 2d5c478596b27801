#pragma once
// A scrolling list of rows in sections, plain or grouped (rounded sections
// on the striped background). The data source gives the rows and their
// cells; the delegate sizes rows and hears of selection and editing. Cells
// are made only for the rows in view and handed back to the reuse pool when
// they leave it or the table reloads.
//
// The data source and delegate methods are named by their selector's
// second segment (`tableView:numberOfRowsInSection:` is
// numberOfRowsInSection(tableView, section)), since all share the first.
//
// Touches on a row: a tap selects it (willSelect may redirect or refuse;
// selecting during editing only when allowed); the detail disclosure button
// tells the delegate; while editing, the round delete control asks for a
// confirmation, whose red button commits the delete; the insert control
// commits an insert; dragging the reorder grip moves the row, the drop
// target going through targetIndexPathForMoveFromRowAtIndexPath. A
// sideways swipe over a row that the delegate gives the delete style,
// outside editing, shows the confirmation too.
#include <UIKit/NSIndexPath.h>
#include <UIKit/UIScrollView.h>
#include <UIKit/UITableViewCell.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UITableView;

using UITableViewStyle = int;
inline constexpr UITableViewStyle UITableViewStylePlain = 0;
inline constexpr UITableViewStyle UITableViewStyleGrouped = 1;

using UITableViewScrollPosition = int;
inline constexpr UITableViewScrollPosition UITableViewScrollPositionNone = 0;
inline constexpr UITableViewScrollPosition UITableViewScrollPositionTop = 1;
inline constexpr UITableViewScrollPosition UITableViewScrollPositionMiddle = 2;
inline constexpr UITableViewScrollPosition UITableViewScrollPositionBottom = 3;

using UITableViewRowAnimation = int;
inline constexpr UITableViewRowAnimation UITableViewRowAnimationFade = 0;
inline constexpr UITableViewRowAnimation UITableViewRowAnimationNone = 5;

using TableRef = const std::shared_ptr<UITableView>&;

class UITableViewDataSource {
 public:
  virtual ~UITableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableRef /*tableView*/) { return 1; }
  virtual int numberOfRowsInSection(TableRef tableView, int section) = 0;
  virtual std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef tableView,
                                                                 const NSIndexPath& indexPath) = 0;
  // Empty: no title.
  virtual std::string titleForHeaderInSection(TableRef /*tableView*/, int /*section*/) {
    return "";
  }
  virtual std::string titleForFooterInSection(TableRef /*tableView*/, int /*section*/) {
    return "";
  }
  virtual bool canEditRowAtIndexPath(TableRef /*tableView*/, const NSIndexPath& /*indexPath*/) {
    return true;
  }
  // False unless a data source that moves rows says so; a row that can move
  // shows the reorder grip while editing.
  virtual bool canMoveRowAtIndexPath(TableRef /*tableView*/, const NSIndexPath& /*indexPath*/) {
    return false;
  }
  virtual void commitEditingStyle(TableRef /*tableView*/, UITableViewCellEditingStyle /*style*/,
                                  const NSIndexPath& /*forRowAtIndexPath*/) {}
  // The data source updates its rows; the table then reloads.
  virtual void moveRowAtIndexPath(TableRef /*tableView*/, const NSIndexPath& /*from*/,
                                  const NSIndexPath& /*toIndexPath*/) {}
};

class UITableViewDelegate : public UIScrollViewDelegate {
 public:
  // Negative: the table's rowHeight.
  virtual double heightForRowAtIndexPath(TableRef /*tableView*/, const NSIndexPath& /*indexPath*/) {
    return -1;
  }
  // Negative: the height the style gives a title (or the lack of one).
  virtual double heightForHeaderInSection(TableRef /*tableView*/, int /*section*/) { return -1; }
  virtual double heightForFooterInSection(TableRef /*tableView*/, int /*section*/) { return -1; }
  // Shown in place of the section's title; sized by the height above, else
  // by its own frame.
  virtual std::shared_ptr<UIView> viewForHeaderInSection(TableRef /*tableView*/, int /*section*/) {
    return nullptr;
  }
  virtual std::shared_ptr<UIView> viewForFooterInSection(TableRef /*tableView*/, int /*section*/) {
    return nullptr;
  }
  // The row to select instead; nothing selects none.
  virtual std::optional<NSIndexPath> willSelectRowAtIndexPath(TableRef /*tableView*/,
                                                              const NSIndexPath& indexPath) {
    return indexPath;
  }
  virtual void didSelectRowAtIndexPath(TableRef /*tableView*/, const NSIndexPath& /*indexPath*/) {}
  virtual void accessoryButtonTappedForRowWithIndexPath(TableRef /*tableView*/,
                                                        const NSIndexPath& /*indexPath*/) {}
  // Delete while the table edits, none otherwise (no swipe to delete unless
  // a delegate asks for it).
  virtual UITableViewCellEditingStyle editingStyleForRowAtIndexPath(TableRef tableView,
                                                                    const NSIndexPath& indexPath);
  virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(
      TableRef /*tableView*/, const NSIndexPath& /*indexPath*/) {
    return "Delete";
  }
  virtual bool shouldIndentWhileEditingRowAtIndexPath(TableRef /*tableView*/,
                                                      const NSIndexPath& /*indexPath*/) {
    return true;
  }
  virtual NSIndexPath targetIndexPathForMoveFromRowAtIndexPath(
      TableRef /*tableView*/, const NSIndexPath& /*from*/, const NSIndexPath& toProposedIndexPath) {
    return toProposedIndexPath;
  }
};

class UITableView : public UIScrollView {
 public:
  const char* className() const override { return "UITableView"; }
  bool initWithFrame(const CGRect& frame) override;
  bool initWithFrame(const CGRect& frame, UITableViewStyle style);

  UITableViewStyle style() const { return style_; }
  // Not owned.
  std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource);
  std::shared_ptr<UITableViewDelegate> tableDelegate() const { return delegate_.lock(); }
  // Also the scroll view's delegate.
  void setDelegate(std::weak_ptr<UITableViewDelegate> delegate);

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height);
  const std::shared_ptr<UIView>& tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<UIView> view);
  const std::shared_ptr<UIView>& tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<UIView> view);
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
  void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }

  // Asks the data source again for everything; the cells in view go back
  // to the reuse pool first. The selection is kept when its row still is.
  void reloadData();
  // The rows are asked for again (the whole table is re-read).
  void reloadSections(const std::vector<int>& sections, UITableViewRowAnimation animation);
  void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                              UITableViewRowAnimation animation);
  // The data source has already changed its rows; the table re-reads them.
  void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                              UITableViewRowAnimation animation);
  void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                              UITableViewRowAnimation animation);
  // A cell that left the view with this identifier, made ready for reuse;
  // nothing when the pool has none.
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

  int numberOfSections() const { return static_cast<int>(sections_.size()); }
  int numberOfRowsInSection(int section) const;
  // In content coordinates; empty for a row or section that is not there.
  CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath) const;
  CGRect rectForSection(int section) const;
  CGRect rectForHeaderInSection(int section) const;
  CGRect rectForFooterInSection(int section) const;
  std::optional<NSIndexPath> indexPathForRowAtPoint(const CGPoint& point) const;
  // The cell in view for the row; nothing when the row is out of view.
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath) const;
  std::optional<NSIndexPath> indexPathForCell(const UITableViewCell& cell) const;
  std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
  std::vector<NSIndexPath> indexPathsForVisibleRows() const;

  std::optional<NSIndexPath> indexPathForSelectedRow() const { return selected_; }
  // Tells no delegate.
  void selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                            UITableViewScrollPosition scrollPosition);
  void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated);
  // Scrolls the row to the top, middle or bottom of the view, or (none) the
  // least distance that shows it, kept within the content.
  void scrollToRowAtIndexPath(const NSIndexPath& indexPath,
                              UITableViewScrollPosition scrollPosition, bool animated);

  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated);

  // Our own, for kgsim and tests: what a finger does on a row.
  // The window point where a finger drops a row dragged by its grip so
  // that it lands at `to` (its place once moved).
  CGPoint reorderDropPoint(const NSIndexPath& from, const NSIndexPath& to) const;

  void layoutSubviews() override;
  void setBounds(const CGRect& bounds) override;
  void setFrame(const CGRect& frame) override;
  // Plain: white; grouped: the striped blue-grey. Section titles are drawn
  // here.
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  bool drawsBackgroundColor() const override { return false; }
  bool touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view) override;
  void dumpFields(kg::ui::DumpFields& fields) const override;
  // The section titles, and "table (grouped, editing)".
  std::optional<kg::ui::TextLine> dumpText() const override;

 private:
  friend class UITableViewCell;
  struct Section {
    std::string header, footer;
    std::shared_ptr<UIView> headerView, footerView;
    double top = 0, headerHeight = 0, footerHeight = 0;
    std::vector<double> rowTops, rowHeights;
    double rowsBottom() const;
  };
  std::shared_ptr<UITableView> self() const;
  void measure();
  void tile();
  void recycle(const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> makeCell(const NSIndexPath& indexPath);
  void configure(UITableViewCell& cell, const NSIndexPath& indexPath);
  bool valid(const NSIndexPath& indexPath) const;
  double defaultHeaderHeight(const std::string& title, bool first) const;
  double defaultFooterHeight(const std::string& title) const;
  double contentWidth() const;
  double groupMargin() const;

  // Touches that reach a cell.
  void cellTouchBegan(UITableViewCell& cell, const CGPoint& point);
  void cellTouchMoved(UITableViewCell& cell, const CGPoint& point, const CGPoint& inTable);
  void cellTouchEnded(UITableViewCell& cell, const CGPoint& point, const CGPoint& inTable);
  void cellTouchCancelled(UITableViewCell& cell);
  void tapRow(const NSIndexPath& indexPath);
  NSIndexPath proposedDrop(const NSIndexPath& from, double y) const;
  void endConfirmation();

  UITableViewStyle style_ = UITableViewStylePlain;
  std::weak_ptr<UITableViewDataSource> dataSource_;
  std::weak_ptr<UITableViewDelegate> delegate_;
  double rowHeight_ = 44;
  std::shared_ptr<UIView> tableHeaderView_, tableFooterView_;
  bool allowsSelection_ = true;
  bool allowsSelectionDuringEditing_ = false;
  bool editing_ = false;
  std::vector<Section> sections_;
  std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> cells_;
  std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> pool_;
  std::optional<NSIndexPath> selected_;
  std::optional<NSIndexPath> confirming_;
  struct Press {
    NSIndexPath row;
    CGPoint start;
    bool reordering = false;
    bool swiped = false;
    // Too far to count as a tap.
    bool moved = false;
  };
  std::optional<Press> press_;
  bool measured_ = false;
  bool tiling_ = false;
};
