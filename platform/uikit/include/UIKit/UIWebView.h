#pragma once
// A view that loads a web page and shows its title and text (KGUIKit/WebPage.h),
// laid out to the view's width in a scroll view; no scripts run.
//
// A load runs on a worker thread and is reported to the delegate on the main
// run loop, in order: webViewDidStartLoad:, then webViewDidFinishLoad: or
// webView:didFailLoadWithError:. Every start has its end: stopLoading, a new
// load over a running one, or the request's time-out ends it with an error
// (NSURLErrorCancelled, NSURLErrorTimedOut). A page is shown whatever its
// HTTP status; a failed load leaves the last page shown. A view that goes
// away cancels its load, and nothing more is reported.
#include <Foundation/NSError.h>
#include <Foundation/NSURLError.h>
#include <Foundation/NSURLRequest.h>
#include <KGUIKit/WebPage.h>
#include <UIKit/UIScrollView.h>
#include <UIKit/UIView.h>

#include <memory>
#include <optional>
#include <string>

class UIWebView;

using UIWebViewNavigationType = int;
inline constexpr UIWebViewNavigationType UIWebViewNavigationTypeLinkClicked = 0;
inline constexpr UIWebViewNavigationType UIWebViewNavigationTypeFormSubmitted = 1;
inline constexpr UIWebViewNavigationType UIWebViewNavigationTypeBackForward = 2;
inline constexpr UIWebViewNavigationType UIWebViewNavigationTypeReload = 3;
inline constexpr UIWebViewNavigationType UIWebViewNavigationTypeFormResubmitted = 4;
inline constexpr UIWebViewNavigationType UIWebViewNavigationTypeOther = 5;

// Every method is optional.
class UIWebViewDelegate {
 public:
  virtual ~UIWebViewDelegate() = default;
  // webView:shouldStartLoadWithRequest:navigationType: — false: the load
  // does not happen and the page in view stays.
  virtual bool webView(UIWebView& webView,
                       const std::shared_ptr<NSURLRequest>& shouldStartLoadWithRequest,
                       UIWebViewNavigationType navigationType) {
    (void)webView;
    (void)shouldStartLoadWithRequest;
    (void)navigationType;
    return true;
  }
  virtual void webViewDidStartLoad(UIWebView&) {}
  virtual void webViewDidFinishLoad(UIWebView&) {}
  // webView:didFailLoadWithError:
  virtual void webView(UIWebView& webView, const NSError& didFailLoadWithError) {
    (void)webView;
    (void)didFailLoadWithError;
  }
};

struct KGWebLoad;
class KGWebDocumentView;

class UIWebView : public UIView {
 public:
  const char* className() const override { return "UIWebView"; }
  bool initWithFrame(const CGRect& frame) override;
  ~UIWebView() override;

  // Not kept alive by the view.
  std::shared_ptr<UIWebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UIWebViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Nothing happens for no request.
  void loadRequest(std::shared_ptr<NSURLRequest> request);
  // Loads the last request again.
  void reload();
  void stopLoading();
  bool isLoading() const { return loading_; }
  // The last request asked for (while it loads, too); nothing before the first.
  const std::shared_ptr<NSURLRequest>& request() const { return request_; }
  // Kept and shown in the dump; the text is always laid out to the view's
  // width, so there is nothing to scale.
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
  // The page's content, scrolled; its only subview.
  const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }

  // The page shown: its title and text, and where it came from after
  // redirects (empty before the first page).
  const kg::ui::WebPage& page() const { return page_; }
  const std::string& pageAddress() const { return pageAddress_; }
  // The error of the last load when it failed.
  const std::optional<NSError>& lastError() const { return lastError_; }

  void layoutSubviews() override;
  void dumpFields(kg::ui::DumpFields& fields) const override;
  std::optional<kg::ui::TextLine> dumpText() const override;

 private:
  void startLoad(std::shared_ptr<NSURLRequest> request, UIWebViewNavigationType type);
  void endLoad(const std::shared_ptr<KGWebLoad>& load, std::optional<std::string> body,
               const std::string& mimeType, const std::string& encoding, const std::string& address,
               const NSError& error);
  void cancelLoad();

  std::weak_ptr<UIWebViewDelegate> delegate_;
  std::shared_ptr<NSURLRequest> request_;
  std::shared_ptr<KGWebLoad> load_;
  bool loading_ = false;
  bool scalesPageToFit_ = false;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<KGWebDocumentView> document_;
  kg::ui::WebPage page_;
  std::string pageAddress_;
  std::optional<NSError> lastError_;
};
