// The device's web browser: an address field over a web view. It opens the
// addresses other programs hand it (application:handleOpenURL:) and the ones
// typed into its field, and shows the network activity indicator while a
// page loads.
#include <Foundation/NSLog.h>
#include <Foundation/NSNotificationCenter.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIFont.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UITextField.h>
#include <UIKit/UIWebView.h>
#include <UIKit/UIWindow.h>

namespace {

constexpr double kTitleTop = 20;
constexpr double kTitleHeight = 18;
constexpr double kBarHeight = 62;

// What was typed as an address: "http://" is added to a text without a scheme.
std::shared_ptr<NSURL> typedAddress(const std::string& text) {
  auto url = NSURL::URLWithString(text);
  if (url && !url->scheme().empty()) return url;
  return NSURL::URLWithString("http://" + text);
}

class SafariDelegate : public NSObject,
                       public UIApplicationDelegate,
                       public UIWebViewDelegate,
                       public UITextFieldDelegate {
 public:
  using UIApplicationDelegate::application;
  using UIWebViewDelegate::webView;

  bool application(UIApplication&, const plist::Dictionary&) override {
    window_ = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
    window_->setBackgroundColor(UIColor::whiteColor());
    bar_ = kg::initWithFrame<UIView>(CGRectZero);
    bar_->setBackgroundColor(UIColor::colorWithRed(0.72, 0.76, 0.82, 1));
    title_ = kg::initWithFrame<UILabel>(CGRectZero);
    title_->setFont(UIFont::boldSystemFontOfSize(13));
    title_->setTextColor(UIColor::colorWithWhite(0.2, 1));
    title_->setBackgroundColor(UIColor::clearColor());
    title_->setTextAlignment(UITextAlignmentCenter);
    address_ = kg::initWithFrame<UITextField>(CGRectZero);
    address_->setBorderStyle(UITextBorderStyleRoundedRect);
    address_->setFont(UIFont::systemFontOfSize(15));
    address_->setPlaceholder("Go to this address");
    address_->setKeyboardType(UIKeyboardTypeURL);
    address_->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
    address_->setAutocorrectionType(UITextAutocorrectionTypeNo);
    address_->setReturnKeyType(UIReturnKeyGo);
    address_->setDelegate(weakAs<SafariDelegate>());
    web_ = kg::initWithFrame<UIWebView>(CGRectZero);
    web_->setScalesPageToFit(true);
    web_->setDelegate(weakAs<SafariDelegate>());
    bar_->addSubview(title_);
    bar_->addSubview(address_);
    window_->addSubview(web_);
    window_->addSubview(bar_);
    layOut();
    NSNotificationCenter::defaultCenter().addObserver("UIDeviceOrientationDidChangeNotification",
                                                      [this] { layOut(); });
    window_->makeKeyAndVisible();
    return true;
  }

  bool application(UIApplication&, const std::shared_ptr<NSURL>& url) override {
    if (!url->isWebAddress()) return false;
    open(url);
    return true;
  }

  bool textFieldShouldReturn(const std::shared_ptr<UITextField>& field) override {
    if (auto url = typedAddress(field->text()); url && url->isWebAddress()) {
      field->resignFirstResponder();
      open(url);
    }
    return false;
  }

  void webViewDidStartLoad(UIWebView&) override {
    UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(true);
    title_->setText("Loading\u2026");
  }
  void webViewDidFinishLoad(UIWebView& view) override {
    UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(false);
    title_->setText(view.pageTitle().empty() ? "Untitled" : view.pageTitle());
    address_->setText(view.pageAddress());
    NSLog("Safari: showing \"%@\" from %@", view.pageTitle(), view.pageAddress());
  }
  void webView(UIWebView& view, const NSError& error) override {
    UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(false);
    if (error.code == NSURLErrorCancelled) return;
    title_->setText("Cannot Open Page");
    NSLog("Safari: cannot open %@: %@", view.request()->URL()->absoluteString(),
          error.localizedDescription);
  }

 private:
  void open(const std::shared_ptr<NSURL>& url) {
    NSLog("Safari: opening %@", url->absoluteString());
    address_->setText(url->absoluteString());
    web_->loadRequest(NSURLRequest::requestWithURL(url));
  }

  void layOut() {
    CGSize size = window_->frame().size;
    bar_->setFrame(CGRectMake(0, 0, size.width, kTitleTop + kBarHeight - kTitleHeight));
    title_->setFrame(CGRectMake(8, kTitleTop + 1, size.width - 16, kTitleHeight));
    address_->setFrame(CGRectMake(8, kTitleTop + kTitleHeight + 2, size.width - 16, 31));
    double top = kTitleTop + kBarHeight - kTitleHeight;
    web_->setFrame(CGRectMake(0, top, size.width, size.height - top));
  }

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UIView> bar_;
  std::shared_ptr<UILabel> title_;
  std::shared_ptr<UITextField> address_;
  std::shared_ptr<UIWebView> web_;
};

}  // namespace

int main(int argc, char** argv) {
  kg::registerClassOf<SafariDelegate>("SafariDelegate");
  return UIApplicationMain(argc, argv, "", "SafariDelegate");
}
