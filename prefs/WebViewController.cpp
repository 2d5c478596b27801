#include "WebViewController.h"

#include <Foundation/NSBundle.h>
#include <Foundation/NSURL.h>
#include <Foundation/NSURLRequest.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIImage.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UINavigationBar.h>
#include <UIKit/UIScreen.h>

#include "logic/ProgramLinks.h"
#include "logic/SiteTypes.h"

namespace {

constexpr double kPageTimeout = 60;

// The screen's view: the page fills it, whatever its size.
class WebPageScreenView : public UIView {
 public:
  void layoutSubviews() override {
    UIView::layoutSubviews();
    if (!subviews().empty()) subviews().front()->setFrame(bounds());
  }
};

void showNetworkActivity(bool visible) {
  UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(visible);
}

}  // namespace

std::shared_ptr<WebViewController> WebViewController::initWithSiteType(std::string siteType) {
  auto screen = kg::plainInit<WebViewController>();
  if (screen) screen->siteType = std::move(siteType);
  return screen;
}

void WebViewController::loadView() {
  auto view = kg::initWithFrame<WebPageScreenView>(UIScreen::mainScreen()->applicationFrame());
  webView_ = kg::initWithFrame<UIWebView>(view->bounds());
  webView_->setDelegate(sharedAs<WebViewController>());
  view->addSubview(webView_);
  setView(view);
}

void WebViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  if (auto shadow = UIImage::imageNamed("shadow.png")) {
    auto shadowView = kg::initWithFrame<UIImageView>(
        CGRectMake(0, 0, shadow->size().width, shadow->size().height));
    shadowView->setImage(shadow);
    view()->addSubview(shadowView);
  }
  view()->setBackgroundColor(UIColor::groupTableViewBackgroundColor());
  auto refresh = UIBarButtonItem::initWithBarButtonSystemItem(
      UIBarButtonSystemItemRefresh, sharedAs<WebViewController>(), &WebViewController::refreshWeb);
  refresh->setEnabled(true);
  navigationItem()->setRightBarButtonItem(refresh);

  auto links = kg::prefs::readProgramLinks(
      NSBundle::mainBundle()->pathForResource("Links", "plist").value_or(""));
  auto page = kg::prefs::sitePage(siteType, links);
  setTitle(page.title);
  webView_->loadRequest(NSURLRequest::requestWithURL(
      NSURL::URLWithString(page.address), NSURLRequestReloadIgnoringLocalCacheData, kPageTimeout));
  for (const auto& sub : webView_->subviews()) {
    if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(sub)) {
      scroll->setBounces(false);
      scroll->setDelaysContentTouches(false);
    }
  }
}

void WebViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  becomeFirstResponder();
}

void WebViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  // The load's cancellation is reported later, when this screen may be gone.
  if (webView_->isLoading()) {
    webView_->stopLoading();
    showNetworkActivity(false);
  }
}

void WebViewController::viewDidDisappear(bool animated) {
  UIViewController::viewDidDisappear(animated);
  resignFirstResponder();
}

void WebViewController::refreshWeb() {
  webView_->reload();
}

void WebViewController::webViewDidStartLoad(UIWebView&) {
  showNetworkActivity(true);
}

void WebViewController::webViewDidFinishLoad(UIWebView&) {
  showNetworkActivity(false);
}

void WebViewController::webView(UIWebView&, const NSError&) {
  showNetworkActivity(false);
}

void WebViewController::motionBegan(UIEventSubtype, const UIEvent&) {
  refreshWeb();
}

void WebViewController::motionEnded(UIEventSubtype, const UIEvent&) {
  refreshWeb();
}
