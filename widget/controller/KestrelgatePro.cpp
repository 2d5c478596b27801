#include "KestrelgatePro.h"

#include <CoreFoundation/notify.h>
#include <Foundation/NSRunLoop.h>
#include <Shared/Keys.h>
#include <Shared/Notifications.h>
#include <Shared/Settings.h>
#include <UIKit/UIDevice.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIPageControl.h>

#include "BuildDescription.h"
#include "LoadingScreenLayout.h"
#include "PageRules.h"
#include "SharedWidgetFiles.h"
#include "WidgetLayout.h"
#include "WidgetViews.h"

KG_REGISTER_CLASS(KestrelgatePro);

namespace kg::widget {
bool& buildOnceFlag() {
  static bool built = false;
  return built;
}
}  // namespace kg::widget

KestrelgatePro::KestrelgatePro() = default;
KestrelgatePro::~KestrelgatePro() = default;

// Outside an opening each host call reads each file it needs once.
std::shared_ptr<UIView> KestrelgatePro::view() {
  kg::widget::SharedWidgetFiles fresh;
  auto& files = opening_ ? *opening_ : fresh;
  if (!files.widgetEnabled()) return nullptr;
  if (!_view) _view = buildView(files);
  return _view;
}

std::shared_ptr<UIView> KestrelgatePro::buildView(kg::widget::SharedWidgetFiles& files) {
  const auto tree = kg::widget::describeWidgetView(files);
  auto views = kg::widget::makeWidgetViews(tree);
  scroll_ = views.strip;
  scroll_->setDelegate(weakAs<UIScrollViewDelegate>());
  page_ = views.pageDots;
  page_->addTarget(sharedAs<KestrelgatePro>(), &KestrelgatePro::changePage,
                   UIControlEventValueChanged);
  bgView_ = views.background;
  _view = views.root;
  showPendingLoadingScreen();
  if (tree.completesBuild) kg::widget::buildOnceFlag() = true;
  return _view;
}

float KestrelgatePro::viewHeight() {
  kg::widget::SharedWidgetFiles fresh;
  auto& files = opening_ ? *opening_ : fresh;
  return files.widgetEnabled() ? static_cast<float>(kg::widget::kStripHeight) : 0;
}

bool KestrelgatePro::shouldAutorotateToInterfaceOrientation(int /*orientation*/) {
  return true;
}

CGRect KestrelgatePro::setRectBasedOnOrder(int order, bool /*isLandscape*/) {
  return kg::widget::cgRect(kg::widget::pageFrame(order));
}

void KestrelgatePro::scrollToPage(double pageIndex) {
  if (!scroll_) return;
  const auto size = scroll_->frame().size;
  scroll_->scrollRectToVisible(CGRectMake(size.width * pageIndex, 0, size.width, size.height),
                               false);
}

void KestrelgatePro::changePage(const id& /*sender*/) {
  if (page_) scrollToPage(page_->currentPage());
}

void KestrelgatePro::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
  if (!scrollView || !page_) return;
  const auto pageCount = kg::shared::readEnabledList().size();
  const auto tracked = kg::widget::trackedPage(scrollView->contentOffset().x,
                                               scrollView->frame().size.width, pageCount);
  if (tracked) page_->setCurrentPage(*tracked);
}

void KestrelgatePro::checkUserLastPageSettings() {
  checkUserLastPageSettings(*kg::shared::sharedMainSettings());
}

void KestrelgatePro::checkUserLastPageSettings(const plist::Dictionary& settings) {
  if (!plist::boolForKey(settings, kg::shared::kKestrelgateRememberLastActivePage)) return;
  scrollToPage(
      static_cast<double>(plist::integerForKey(settings, kg::shared::kKestrelgateLastActivePage)));
}

void KestrelgatePro::viewDidAppear() {
  kg::widget::SharedWidgetFiles fresh;
  auto& files = opening_ ? *opening_ : fresh;
  if (files.widgetEnabled()) checkUserLastPageSettings(files.settings());
  opening_.reset();
}

void KestrelgatePro::viewWillDisappear() {
  opening_.reset();
  plist::Format format = plist::Format::XML;
  const auto shared = kg::shared::sharedMainSettings(&format);
  const auto& settings = *shared;
  if (!plist::boolForKey(settings, kg::shared::kKestrelgateEnableWidget)) return;
  const auto dots = page_;
  killLoadingScreen();
  _view = nullptr;
  scroll_ = nullptr;
  page_ = nullptr;
  bgView_ = nullptr;
  // No strip was built since the last closing, so there is no page to record.
  if (!dots) return;

  const auto enabled = kg::shared::readEnabledList();
  if (enabled.empty()) return;
  const int currentPage = dots->currentPage();
  // The list may have changed since the build; a page it no longer names is not recorded.
  if (currentPage < 0 || static_cast<std::size_t>(currentPage) >= enabled.size()) return;
  const auto name = enabled[currentPage].stringValue();
  if (!name) return;
  // A file that already holds this page in XML would be written back unchanged.
  if (format == plist::Format::XML &&
      plist::stringForKey(settings, kg::shared::kKestrelgateLastActivePageName) == *name) {
    const auto* page = plist::valueForKey(settings, kg::shared::kKestrelgateLastActivePage);
    if (page && page->asInteger() == currentPage) return;
  }
  kg::shared::updateMainSettings([&](plist::Dictionary& latest) {
    latest.insert_or_assign(kg::shared::kKestrelgateLastActivePageName, *name);
    latest.insert_or_assign(kg::shared::kKestrelgateLastActivePage, currentPage);
  });
}

void KestrelgatePro::willAnimateRotationToInterfaceOrientation(int orientation) {
  kg::widget::SharedWidgetFiles fresh;
  const auto pageCount = (opening_ ? *opening_ : fresh).enabledList().size();
  const double rootHeight = _view ? _view->bounds().size.height : 0;
  const auto layout = kg::widget::layoutFor(UIDevice::currentDevice()->userInterfaceIdiom(),
                                            orientation, rootHeight, pageCount);
  if (bgView_) bgView_->setFrame(kg::widget::cgRect(layout.background));
  if (scroll_) {
    scroll_->setFrame(kg::widget::cgRect(layout.strip));
    scroll_->setContentSize(kg::widget::cgSize(layout.stripContentSize));
  }
  if (page_) page_->setFrame(kg::widget::cgRect(layout.pageDots));
  if (loading) loading->setCenter(kg::widget::cgPoint(layout.loadingScreenCenter));
  changePage(nullptr);
}

void KestrelgatePro::viewWillAppear() {
  opening_ = std::make_unique<kg::widget::SharedWidgetFiles>();
  if (kg::widget::buildOnceFlag()) return;
  const auto& settings = opening_->settings();
  if (!plist::boolForKey(settings, kg::shared::kKestrelgateEnableWidget)) return;
  createNewLoadingScreenWithTitle(kg::widget::kLoadingTitle, kg::widget::kLoadingMessage, false);
  if (plist::boolForKey(settings, kg::shared::kKestrelgateLocationServices)) {
    notify_post(kg::shared::kUpdateLocationNotification);
  }
}

void KestrelgatePro::createNewLoadingScreenWithTitle(const std::string& title,
                                                     const std::string& andMessage,
                                                     bool forceEnable) {
  kg::widget::SharedWidgetFiles fresh;
  const auto& settings = (opening_ ? *opening_ : fresh).settings();
  if (!plist::boolForKey(settings, kg::shared::kKestrelgateShowLoadingHUD) && !forceEnable) return;
  // A newer screen replaces one still shown; each removal only takes away its own.
  killLoadingScreen();
  const auto rootSize = _view ? _view->bounds().size : CGSizeZero;
  loading = kg::widget::makeLoadingScreen(
      kg::widget::describeLoadingScreen({rootSize.width, rootSize.height}, title, andMessage));
  // The host asks for the view after viewWillAppear: without a root view yet,
  // the screen waits and goes on top of the root view as soon as it is built.
  if (_view) _view->addSubview(loading);
  performSelector(sharedAs<KestrelgatePro>(), &KestrelgatePro::killLoadingScreenIfStillShown,
                  loading, kg::widget::kLoadingScreenSeconds);
}

void KestrelgatePro::showPendingLoadingScreen() {
  if (!loading || loading->superview()) return;
  const auto bounds = _view->bounds().size;
  const auto placed = kg::widget::describeLoadingScreen({bounds.width, bounds.height}, "", "");
  loading->setCenter(kg::widget::cgPoint(placed.center));
  _view->addSubview(loading);
}

void KestrelgatePro::killLoadingScreen() {
  if (!loading) return;
  loading->setHidden(true);
  loading->removeFromSuperview();
  loading = nullptr;
}

void KestrelgatePro::killLoadingScreenIfStillShown(std::shared_ptr<UIView> screen) {
  if (screen == loading) killLoadingScreen();
}
