// The device's web browser: the page title and an address field with reload
// and stop over a web view, back and forward on the toolbar below. It opens
// the addresses other programs hand it (application:handleOpenURL:) and the
// ones typed into its field, and shows the network activity indicator while
// a page loads. Its one tab keeps the history of the pages it showed.
#include <Foundation/NSLog.h>
#include <Foundation/NSNotificationCenter.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIFont.h>
#include <UIKit/UIImage.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UITextField.h>
#include <UIKit/UIWebView.h>
#include <UIKit/UIWindow.h>

namespace {

// Builds one window at launch and then reacts to events. Typed text and addresses handed in by
// other programs both end in open(), which starts a load; the web view's callbacks then update the
// title, the address field, the activity indicator and the buttons. showState() derives the
// buttons from the web view itself, so it has to run after each change of loading or history.
// layOut() computes the frames from the window's size, at launch and again when the orientation
// changes.
constexpr double kStatusBar = 20;
constexpr double kTitleHeight = 18;
constexpr double kFieldHeight = 31;
// Measured from the status bar, the title takes 2 to 20 and the field 24 to 55, which leaves 5
// points below; a change to either height has to be carried over here.
constexpr double kBarHeight = 60;  // title and address field, below the status bar
constexpr double kToolbarHeight = 44;
constexpr double kToolbarButton = 44;
constexpr double kReloadWidth = 30;

// What was typed as an address: "http://" is added to a text without a scheme.
std::shared_ptr<NSURL> typedAddress(const std::string& text) {
  auto url = NSURL::URLWithString(text);
  // A text can parse as a URL and still lack a scheme, so both are tested. The fallback below may
  // give null as well, which textFieldShouldReturn checks.
  if (url && !url->scheme().empty()) return url;
  return NSURL::URLWithString("http://" + text);
}

std::shared_ptr<UIButton> imageButton(const std::string& image) {
  auto button = UIButton::buttonWithType(UIButtonTypeCustom);
  button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
  // The disabled picture is optional: "back" has a "back-disabled" beside it, while "reload" has
  // none and keeps its normal picture.
  if (auto disabled = UIImage::imageNamed(image + "-disabled")) {
    button->setImage(disabled, UIControlStateDisabled);
  }
  return button;
}

class SafariDelegate : public NSObject,
                       public UIApplicationDelegate,
                       public UIWebViewDelegate,
                       public UITextFieldDelegate {
 public:
  using UIApplicationDelegate::application;
  using UIWebViewDelegate::webView;

  bool application(UIApplication&, const plist::Dictionary&) override {
    auto self = sharedAs<SafariDelegate>();
    window_ = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
    window_->setBackgroundColor(UIColor::whiteColor());
    bar_ = kg::initWithFrame<UIView>(CGRectZero);
    bar_->setBackgroundColor(UIColor::colorWithRed(0.72, 0.76, 0.82, 1));
    title_ = kg::initWithFrame<UILabel>(CGRectZero);
    title_->setFont(UIFont::boldSystemFontOfSize(13));
    title_->setTextColor(UIColor::colorWithWhite(0.2, 1));
    title_->setShadowColor(UIColor::colorWithWhite(1, 0.5));
    title_->setShadowOffset(CGSizeMake(0, 1));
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
    // A weak reference, because the delegate owns the field through address_ and a strong one back
    // would keep both alive for good.
    address_->setDelegate(weakAs<SafariDelegate>());
    reload_ = imageButton("reload");
    // The stop cross is simply the button's selected state, so showState() swaps the pictures by
    // selecting the button.
    reload_->setImage(UIImage::imageNamed("stop"), UIControlStateSelected);
    reload_->addTarget(self, &SafariDelegate::reloadOrStop, UIControlEventTouchUpInside);
    web_ = kg::initWithFrame<UIWebView>(CGRectZero);
    web_->setScalesPageToFit(true);
    web_->setDelegate(weakAs<SafariDelegate>());
    toolbar_ = kg::initWithFrame<UIView>(CGRectZero);
    toolbar_->setBackgroundColor(UIColor::colorWithPatternImage(UIImage::imageNamed("toolbar")));
    back_ = imageButton("back");
    back_->addTarget(self, &SafariDelegate::goBack, UIControlEventTouchUpInside);
    forward_ = imageButton("forward");
    forward_->addTarget(self, &SafariDelegate::goForward, UIControlEventTouchUpInside);
    toolbar_->addSubview(back_);
    toolbar_->addSubview(forward_);
    bar_->addSubview(title_);
    bar_->addSubview(address_);
    // Added after the address field so that it lies on top of the field's right end.
    bar_->addSubview(reload_);
    window_->addSubview(web_);
    window_->addSubview(bar_);
    window_->addSubview(toolbar_);
    // Both calls use the views without null checks, so they must come after the last view is
    // created.
    layOut();
    showState();
    // The callback holds a plain this, so the delegate has to stay alive for as long as the
    // observer is registered.
    NSNotificationCenter::defaultCenter().addObserver("UIDeviceOrientationDidChangeNotification",
                                                      [this] { layOut(); });
    window_->makeKeyAndVisible();
    return true;
  }

  bool application(UIApplication&, const std::shared_ptr<NSURL>& url) override {
    // Returning false leaves the current page and the address field untouched.
    if (!url->isWebAddress()) return false;
    open(url);
    return true;
  }

  // The address shown gives way to the one typed, as a selected text would.
  void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& field) override {
    field->setText("");
  }

  bool textFieldShouldReturn(const std::shared_ptr<UITextField>& field) override {
    // If the text makes no web address, nothing happens: the field keeps both its text and the
    // keyboard.
    if (auto url = typedAddress(field->text()); url && url->isWebAddress()) {
      field->resignFirstResponder();
      open(url);
    }
    return false;
  }

  void webViewDidStartLoad(UIWebView&) override {
    UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(true);
    title_->setText("Loading\u2026");
    showState();
  }
  void webViewDidFinishLoad(UIWebView& view) override {
    UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(false);
    // A page without a title still has to replace the "Loading" text set when the load began.
    title_->setText(view.pageTitle().empty() ? "Untitled" : view.pageTitle());
    // Shows the address the page reports, which may differ from the one open() put there, for
    // instance after a redirect.
    address_->setText(view.pageAddress());
    showState();
    NSLog("Safari: showing \"%@\" from %@", view.pageTitle(), view.pageAddress());
  }
  void webView(UIWebView& view, const NSError& error) override {
    UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(false);
    // Comes before the test below because a cancelled load and a failed one both have to turn the
    // stop cross back into the reload arrow.
    showState();
    // A load that was stopped is no failure: the page shown before stays, so its title is put back
    // in place of "Loading".
    if (error.code == NSURLErrorCancelled) {
      title_->setText(view.pageTitle().empty() ? "Untitled" : view.pageTitle());
      return;
    }
    title_->setText("Cannot Open Page");
    NSLog("Safari: cannot open %@: %@", view.request()->URL()->absoluteString(),
          error.localizedDescription);
  }

 private:
  void open(const std::shared_ptr<NSURL>& url) {
    NSLog("Safari: opening %@", url->absoluteString());
    // Shows the address at once, without waiting for the load; webViewDidFinishLoad later puts the
    // page's own in its place.
    address_->setText(url->absoluteString());
    web_->loadRequest(NSURLRequest::requestWithURL(url));
  }

  void reloadOrStop() {
    // Asks the web view rather than the button's selected state, so the action fits what is really
    // going on at the tap.
    if (web_->isLoading()) {
      web_->stopLoading();
    } else {
      web_->reload();
    }
    showState();
  }
  void goBack() { web_->goBack(); }
  void goForward() { web_->goForward(); }

  // Back and forward as the history allows; stop in place of reload while
  // a page loads.
  void showState() {
    back_->setEnabled(web_->canGoBack());
    forward_->setEnabled(web_->canGoForward());
    reload_->setSelected(web_->isLoading());
    // Stays enabled during a load so that it can be stopped; otherwise it needs a request to
    // repeat, which is missing before the first page is opened.
    reload_->setEnabled(web_->isLoading() || web_->request());
  }

  void layOut() {
    // With a window of 320 by 480, the bar ends at 80 and the toolbar starts at 436, which leaves
    // the web view 356 points. The field starts at 44 and spans 6 to 314 across, and the reload
    // button covers its last 30 points, from 284.
    CGSize size = window_->frame().size;
    double barBottom = kStatusBar + kBarHeight;
    bar_->setFrame(CGRectMake(0, 0, size.width, barBottom));
    title_->setFrame(CGRectMake(8, kStatusBar + 2, size.width - 16, kTitleHeight));
    double fieldTop = kStatusBar + kTitleHeight + 6;
    address_->setFrame(CGRectMake(6, fieldTop, size.width - 12, kFieldHeight));
    reload_->setFrame(
        CGRectMake(size.width - 6 - kReloadWidth, fieldTop, kReloadWidth, kFieldHeight));
    double toolbarTop = size.height - kToolbarHeight;
    web_->setFrame(CGRectMake(0, barBottom, size.width, toolbarTop - barBottom));
    toolbar_->setFrame(CGRectMake(0, toolbarTop, size.width, kToolbarHeight));
    // Five places along the toolbar, as the phone has; back and forward take
    // the first two.
    double slot = size.width / 5;
    // Centres the button in its slot: at a width of 320 a slot is 64, so back starts at 32 - 22 =
    // 10 and forward at 96 - 22 = 74.
    back_->setFrame(CGRectMake(slot * 0.5 - kToolbarButton / 2, 0, kToolbarButton, kToolbarHeight));
    forward_->setFrame(
        CGRectMake(slot * 1.5 - kToolbarButton / 2, 0, kToolbarButton, kToolbarHeight));
  }

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UIView> bar_;
  std::shared_ptr<UILabel> title_;
  std::shared_ptr<UITextField> address_;
  std::shared_ptr<UIButton> reload_;
  std::shared_ptr<UIWebView> web_;
  std::shared_ptr<UIView> toolbar_;
  std::shared_ptr<UIButton> back_;
  std::shared_ptr<UIButton> forward_;
};

}  // namespace

int main(int argc, char** argv) {
  // The class must be registered before UIApplicationMain is called, and under the same name,
  // because the delegate is passed there as a string.
  kg::registerClassOf<SafariDelegate>("SafariDelegate");
  return UIApplicationMain(argc, argv, "", "SafariDelegate");
}
