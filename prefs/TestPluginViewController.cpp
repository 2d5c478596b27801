#include "TestPluginViewController.h"

#include <Foundation/NSBundle.h>
#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/BundleQuarantine.h>
#include <PageRules.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIImage.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UINavigationController.h>
#include <UIKit/UIPageControl.h>

#include "logic/TestPluginLayout.h"

namespace {

constexpr const char* kStocksBackground =
    "/System/Library/WeeAppPlugins/StocksWeeApp.bundle/WeeAppBackground@2x.png";

CGRect cgRect(const kg::widget::Rect& rect) {
  return CGRectMake(rect.x, rect.y, rect.width, rect.height);
}

std::string describeBundle(const std::shared_ptr<NSBundle>& bundle) {
  if (!bundle) return "(null)";
  return NSStringWithFormat("NSBundle <%@> (%@)", bundle->bundlePath(),
                            bundle->isLoaded() ? "loaded" : "not yet loaded");
}

// The plugin's principal view, or nothing for a bundle that cannot give one;
// a plugin that throws leaves only its own page empty.
std::shared_ptr<UIView> makePluginView(const std::shared_ptr<NSBundle>& bundle,
                                       const kg::prefs::PreviewPage& page) {
  if (!bundle) return nullptr;
  try {
    kg::LoadingBundle loading(page.bundlePath);
    auto principalClass = bundle->principalClass();
    if (!principalClass) return nullptr;
    return std::dynamic_pointer_cast<UIView>(principalClass->createInstance());
  } catch (const std::exception& error) {
    NSLog("Plugin %@ failed to start: %@", page.name, error.what());
  } catch (...) {
    NSLog("Plugin %@ failed to start: it threw something that is no exception", page.name);
  }
  return nullptr;
}

}  // namespace

void TestPluginViewController::viewDidLoad() {
  setTitle(NSLocalizedString("Test Page Order"));
  setScreenBackground("Default.png");
  const auto settings = kg::shared::readMainSettings();
  const auto pageCount = kg::shared::readEnabledList().size();
  const auto layout = kg::prefs::previewLayoutAfterLoading(view()->bounds().size.height, pageCount);
  auto self = sharedAs<TestPluginViewController>();

  back_ = UIButton::buttonWithType(UIButtonTypeCustom);
  back_->setFrame(cgRect(layout.backButton));
  back_->addTarget(self, &TestPluginViewController::dismiss, UIControlEventAllTouchEvents);
  view()->addSubview(back_);

  if (plist::boolForKey(settings, kg::shared::kKestrelgateUseBackground)) {
    auto image = UIImage::imageWithContentsOfFile(kStocksBackground);
    if (image) image = image->resizableImageWithCapInsets(UIEdgeInsetsMake(35, 4, 35, 4));
    bgView_ = kg::initWith<UIImageView>(&UIImageView::initWithImage, image);
    bgView_->setFrame(cgRect(layout.background));
    view()->addSubview(bgView_);
  }

  scroll_ = kg::initWithFrame<UIScrollView>(cgRect(layout.strip));
  scroll_->setAlpha(1);
  scroll_->setDecelerationRate(2.5);
  scroll_->setDelegate(self);
  scroll_->setBounces(plist::boolForKey(settings, kg::shared::kKestrelgateBounceEffect));
  scroll_->setPagingEnabled(true);
  scroll_->setContentSize(
      CGSizeMake(layout.stripContentSize.width, layout.stripContentSize.height));
  scroll_->setShowsHorizontalScrollIndicator(false);
  scroll_->setShowsVerticalScrollIndicator(false);
  scroll_->setBackgroundColor(UIColor::clearColor());
  view()->addSubview(scroll_);

  dots_ = kg::initWithFrame<UIPageControl>(cgRect(layout.pageDots));
  dots_->setBackgroundColor(UIColor::clearColor());
  dots_->setNumberOfPages(static_cast<int>(pageCount));
  dots_->setHidden(!plist::boolForKey(settings, kg::shared::kKestrelgateShowPageDotIndicators));
  dots_->addTarget(self, &TestPluginViewController::changePage, UIControlEventValueChanged);
  view()->addSubview(dots_);

  const auto folder = NSStringWithFormat(
      "%@/", NSStringWithFormat(kg::shared::kPrefsPluginsFolderFormat, kg::shared::kSupportFolder));
  const auto entries = NSFileManager::defaultManager().contentsOfDirectoryAtPath(folder);
  for (const auto& page : kg::prefs::previewPages(folder, entries, kg::shared::readOrderTable())) {
    auto bundle = NSBundle::bundleWithPath(page.bundlePath);
    NSLog("bundlePath: %@", page.bundlePath);
    NSLog("pluginBundle: %@", describeBundle(bundle));
    auto plugin = makePluginView(bundle, page);
    if (!plugin) continue;
    if (page.showsBatteryDummy) {
      auto dummy = kg::initWith<UIImageView>(&UIImageView::initWithImage,
                                             UIImage::imageNamed("Battery_Dummy.png"));
      dummy->setFrame(cgRect(kg::prefs::kBatteryDummyFrame));
      plugin->addSubview(dummy);
    }
    plugin->setFrame(cgRect(page.frame));
    scroll_->addSubview(plugin);
  }
}

void TestPluginViewController::viewWillAppear(bool /*animated*/) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
  UIApplication::sharedApplication()->setStatusBarHidden(true);
}

void TestPluginViewController::viewWillDisappear(bool /*animated*/) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
  UIApplication::sharedApplication()->setStatusBarHidden(false);
}

void TestPluginViewController::willAnimateRotationToInterfaceOrientation(
    UIInterfaceOrientation orientation, double /*duration*/) {
  const CGSize size = view()->bounds().size;
  const auto layout = kg::prefs::previewLayoutAfterRotation(orientation, {size.width, size.height},
                                                            kg::shared::readEnabledList().size());
  setScreenBackground(layout.landscapeBackground ? "Dummy_Landscape.png" : "Default.png");
  back_->setFrame(cgRect(layout.backButton));
  if (bgView_) bgView_->setFrame(cgRect(layout.background));
  scroll_->setFrame(cgRect(layout.strip));
  scroll_->setContentSize(
      CGSizeMake(layout.stripContentSize.width, layout.stripContentSize.height));
  dots_->setFrame(cgRect(layout.pageDots));
  changePage(nullptr);
}

kg::widget::Rect TestPluginViewController::setRectBasedOnOrder(int order,
                                                               bool /*isLandscape*/) const {
  return kg::widget::pageFrame(order, kg::prefs::kPreviewPageHeight);
}

void TestPluginViewController::scrollViewDidScroll(
    const std::shared_ptr<UIScrollView>& scrollView) {
  if (!scrollView || !dots_) return;
  const auto page =
      kg::widget::trackedPage(scrollView->contentOffset().x, scrollView->frame().size.width,
                              kg::shared::readEnabledList().size());
  if (page) dots_->setCurrentPage(*page);
}

void TestPluginViewController::changePage(const id& /*sender*/) {
  const CGSize size = scroll_->frame().size;
  const auto visible =
      kg::widget::visibleRectForPage(dots_->currentPage(), {size.width, size.height});
  scroll_->scrollRectToVisible(cgRect(visible), false);
}

void TestPluginViewController::dismiss() {
  // Every touch event of the band comes here: only the first may pop, or
  // the plugin manager would go with it.
  auto navigation = navigationController();
  if (navigation && navigation->topViewController().get() == this) {
    navigation->popViewControllerAnimated(true);
  }
}

void TestPluginViewController::setScreenBackground(const char* imageName) {
  view()->setBackgroundColor(UIColor::colorWithPatternImage(UIImage::imageNamed(imageName)));
}
