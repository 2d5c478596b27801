/*
 * Fills the home screen's window from the installed applications, anew on each refresh. place
 * splits the programs between pages and dock, the layout functions give the frames, and addIcon
 * makes each button and label. A button's tag is its index in identifiers_, which iconTapped uses
 * to find the identifier it passes to launch_. init has to come before refresh, which needs the
 * window, and scrolling reaches the page dots through the scroll view's delegate call.
 */
#include "HomeScreen.h"

#include <KGAppHost/StatusBar.h>
#include <KGDevice/Applications.h>
#include <KGUIKit/DrawingContext.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIDevice.h>
#include <UIKit/UIFont.h>
#include <UIKit/UIImage.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIScreen.h>

#include <algorithm>
#include <cmath>

#include "HomeLayout.h"
#include "Wallpaper.h"

namespace kg::springboard {
namespace {

// The glass shelf the dock's icons stand on.
class DockShelf : public UIView {
 public:
  const char* className() const override { return "DockShelf"; }
  void drawRect(kg::ui::DrawingContext& c, const CGRect& rect) override {
    const double w = rect.size.width, h = rect.size.height;
    // Its top face, seen from above, narrowing to the back.
    UIBezierPath top;
    // The back edge is inset by 4 percent on each side and the front edge has the full width: on a
    // shelf of 320 by 92, x runs from 12.8 to 307.2 at the back.
    top.moveToPoint({w * 0.04, h * 0.3});
    top.addLineToPoint({w * 0.96, h * 0.3});
    top.addLineToPoint({w, h * 0.78});
    top.addLineToPoint({0, h * 0.78});
    top.closePath();
    c.fillPathWithLinearGradient(top, {0, h * 0.3}, {0, h * 0.78}, {0.85, 0.88, 0.92, 0.35},
                                 {0.95, 0.97, 1, 0.6});
    c.setFillColor(kg::ui::RGBA{1, 1, 1, 0.8});
    // A bright line one point high marks the front edge, and the darker front face starts right
    // below it.
    c.fillRect(CGRectMake(0, h * 0.78, w, 1));
    c.fillPathWithLinearGradient(
        UIBezierPath::bezierPathWithRect(CGRectMake(0, h * 0.78 + 1, w, h * 0.22 - 1)),
        {0, h * 0.78}, {0, h}, {0.5, 0.52, 0.56, 0.7}, {0.2, 0.21, 0.24, 0.8});
  }
};

bool isPad() {
  return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad;
}

}  // namespace

bool HomeScreen::init() {
  window_ = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
  window_->setBackgroundColor(UIColor::blackColor());
  return true;
}

namespace {

// The installed programs split between the pages and the dock, the dock's
// in its own order.
struct Placement {
  std::vector<kg::device::Application> onPages, inDock;
};

Placement place(const std::vector<kg::device::Application>& apps) {
  std::vector<std::string> installed;
  for (const auto& app : apps) installed.push_back(app.identifier);
  const auto dock = dockIdentifiers(installed);
  // The position found serves twice: the end means that the program belongs on a page, and any
  // other position is its sort key in the dock.
  auto dockPlace = [&](const std::string& identifier) {
    return std::find(dock.begin(), dock.end(), identifier);
  };
  Placement p;
  for (const auto& app : apps) {
    (dockPlace(app.identifier) != dock.end() ? p.inDock : p.onPages).push_back(app);
  }
  std::sort(p.inDock.begin(), p.inDock.end(), [&](const auto& a, const auto& b) {
    return dockPlace(a.identifier) < dockPlace(b.identifier);
  });
  return p;
}

}  // namespace

// The frame is in the parent's coordinates, and the label goes into the same parent below the
// button, not inside it. Page icons therefore scroll with their names, while dock icons stay put
// in the window.
void HomeScreen::addIcon(UIView& parent, const kg::device::Application& app, const CGRect& frame,
                         const HomeGrid& grid) {
  auto icon = UIButton::buttonWithType(UIButtonTypeCustom);
  icon->setFrame(frame);
  // A program whose picture cannot be loaded still gets a button, as a plain grey square that can
  // be tapped.
  if (auto image = UIImage::imageWithContentsOfFile(app.iconPath)) {
    icon->setImage(image, UIControlStateNormal);
  } else {
    icon->setBackgroundColor(UIColor::colorWithWhite(0.75, 1));
  }
  icon->layer()->setCornerRadius(grid.iconSize * 0.18);
  icon->setClipsToBounds(true);
  // This is the index at which the identifier is appended at the end of this method. The two must
  // stay in step, or a tap would launch another program.
  icon->setTag(static_cast<int>(identifiers_.size()));
  icon->addTarget(sharedAs<HomeScreen>(), &HomeScreen::iconTapped, UIControlEventTouchUpInside);
  parent.addSubview(icon);
  // The label may be wider than its icon and is centred on it: a phone icon at x 18 gets a
  // 76-point label starting at 8.5, rounded to 9.
  const double labelWidth = std::max(grid.cell.width, grid.iconSize + 16);
  auto name = kg::initWithFrame<UILabel>(
      CGRectMake(std::round(frame.origin.x + (frame.size.width - labelWidth) / 2),
                 CGRectGetMaxY(frame) + 2, labelWidth, grid.labelSize + 4));
  name->setText(app.displayName);
  name->setFont(UIFont::boldSystemFontOfSize(grid.labelSize));
  name->setTextColor(UIColor::whiteColor());
  name->setShadowColor(UIColor::colorWithWhite(0, 0.9));
  name->setShadowOffset({0, 1});
  name->setBackgroundColor(UIColor::clearColor());
  name->setTextAlignment(UITextAlignmentCenter);
  name->setUserInteractionEnabled(false);
  parent.addSubview(name);
  identifiers_.push_back(app.identifier);
}

void HomeScreen::refresh() {
  auto old = window_->subviews();  // a copy: removing changes the window's list
  for (const auto& view : old) view->removeFromSuperview();
  // Cleared along with the buttons, since the tags of the new ones count from 0 again.
  identifiers_.clear();
  const CGSize size = window_->frame().size;
  const HomeGrid grid = homeGrid(isPad(), size);
  const Placement placement = place(kg::device::installedApplications());
  window_->addSubview(makeWallpaperView(size));

  const int pages = pageCount(grid, static_cast<int>(placement.onPages.size()));
  // Stays on the page that was showing, unless programs have gone: at page index 2 with two pages
  // left, index 1 is shown. The first refresh has no dots yet and starts at 0.
  const int shownPage = dots_ ? std::min(dots_->currentPage(), pages - 1) : 0;
  pages_ = kg::initWithFrame<UIScrollView>(CGRectMake(0, 0, size.width, grid.dotsY - 10));
  pages_->setPagingEnabled(true);
  pages_->setShowsHorizontalScrollIndicator(false);
  pages_->setContentSize({size.width * pages, pages_->frame().size.height});
  pages_->setDelegate(sharedAs<HomeScreen>());
  window_->addSubview(pages_);
  for (size_t i = 0; i < placement.onPages.size(); ++i) {
    const int index = static_cast<int>(i);
    CGRect frame = iconFrame(grid, index);
    // iconFrame gives a place within one page, so the page's offset is added here: with 16 places
    // a page, index 17 moves right by one screen width.
    frame.origin.x += size.width * (index / grid.perPage());
    addIcon(*pages_, placement.onPages[i], frame, grid);
  }
  pages_->setContentOffset({size.width * shownPage, 0});

  // Twenty points high from 10 above dotsY, so the dots are centred on that line and start where
  // the pages end.
  dots_ = kg::initWithFrame<UIPageControl>(CGRectMake(0, grid.dotsY - 10, size.width, 20));
  dots_->setNumberOfPages(pages);
  dots_->setCurrentPage(shownPage);
  dots_->setHidesForSinglePage(true);
  dots_->setUserInteractionEnabled(false);
  window_->addSubview(dots_);

  // Added before the dock icons, so that they are drawn on top of it.
  auto shelf = kg::initWithFrame<DockShelf>(
      CGRectMake(0, size.height - grid.dockHeight, size.width, grid.dockHeight));
  shelf->setBackgroundColor(UIColor::clearColor());
  shelf->setUserInteractionEnabled(false);
  window_->addSubview(shelf);
  const int docked = static_cast<int>(placement.inDock.size());
  for (int i = 0; i < docked; ++i) {
    addIcon(*window_, placement.inDock[static_cast<size_t>(i)],
            dockIconFrame(grid, size, i, docked), grid);
  }
  refreshStatusBar();
  window_->layoutIfNeeded();
}

// Can also run by itself to renew the bar without rebuilding the icons. The new bar is added last
// and so lies above the other views.
void HomeScreen::refreshStatusBar() {
  if (statusBar_) statusBar_->removeFromSuperview();
  statusBar_ =
      kg::app::makeStatusBar(window_->frame().size.width, false, UIStatusBarStyleBlackTranslucent);
  window_->addSubview(statusBar_);
}

void HomeScreen::iconTapped(const id& sender) {
  auto icon = std::dynamic_pointer_cast<UIView>(sender);
  // The tag is checked before it is used as an index, so a sender that is no view or has a tag out
  // of range does nothing.
  if (!icon || icon->tag() < 0 || static_cast<size_t>(icon->tag()) >= identifiers_.size()) return;
  if (launch_) launch_(identifiers_[static_cast<size_t>(icon->tag())]);
}

void HomeScreen::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
  const double width = scrollView->frame().size.width;
  if (width > 0 && dots_) {
    // Rounds to the nearest page, so the dot changes halfway through a swipe: at width 320, offset
    // 150 is still page 0 and 170 is page 1. The width check above prevents a division by zero.
    dots_->setCurrentPage(static_cast<int>(std::lround(scrollView->contentOffset().x / width)));
  }
}

}  // namespace kg::springboard
