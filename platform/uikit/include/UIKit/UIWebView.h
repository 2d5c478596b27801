#pragma once
// A view that loads a web page, lays it out with its style sheets and draws
// it in a scroll view; links load when tapped, images arrive as they come,
// and no scripts run.
//
// A load runs on a worker thread and is reported to the delegate on the main
// run loop, in order: webViewDidStartLoad:, then webViewDidFinishLoad: or
// webView:didFailLoadWithError:. Every start has its end: stopLoading, a new
// load over a running one, or the request's time-out ends it with an error
// (NSURLErrorCancelled, NSURLErrorTimedOut). A page is shown whatever its
// HTTP status. A failed load shows its error in place of the page before; a
// cancelled one leaves that page. A view that goes away cancels its load and
// its images, and nothing more is reported.
#include <Foundation/NSError.h>
#include <Foundation/NSURLError.h>
#include <Foundation/NSURLRequest.h>
#include <UIKit/UIScrollView.h>
#include <UIKit/UIView.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
struct KGWebFetched;
class KGWebDocumentView;
namespace kg::ui {
class WebDocument;
}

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
  // loadHTMLString:baseURL: — the page from text; its links, sheets and
  // images are taken relative to `baseURL` (nothing: about:blank).
  void loadHTMLString(const std::string& html, std::shared_ptr<NSURL> baseURL);
  // Loads the last request again.
  void reload();
  void stopLoading();
  bool isLoading() const { return loading_; }
  // The pages loaded, in order; going back or forward loads one again.
  bool canGoBack() const { return historyIndex_ > 0; }
  bool canGoForward() const { return historyIndex_ + 1 < static_cast<int>(history_.size()); }
  void goBack();
  void goForward();
  // No scripts run here: answers nothing, through the not-available report.
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

  // The last request asked for (while it loads, too); nothing before the first.
  const std::shared_ptr<NSURLRequest>& request() const { return request_; }
  // Lays pages out 980 points wide and scales them to the view's width, as
  // a page that names no viewport is shown on the phone; otherwise a page is
  // laid out to the view's width.
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool scales);
  // The page's content, scrolled; its only subview.
  const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }

  // The page shown: its title, its visible text, and where it came from
  // after redirects (all empty before the first page).
  std::string pageTitle() const;
  std::string pageText() const;
  const std::string& pageAddress() const { return pageAddress_; }
  // The error of the last load when it failed.
  const std::optional<NSError>& lastError() const { return lastError_; }

  void layoutSubviews() override;
  void dumpFields(kg::ui::DumpFields& fields) const override;
  std::optional<kg::ui::TextLine> dumpText() const override;

 private:
  friend class KGWebDocumentView;

  void startLoad(std::shared_ptr<NSURLRequest> request, UIWebViewNavigationType type,
                 int historyTarget = -1);
  void recordInHistory(const std::shared_ptr<NSURLRequest>& request, UIWebViewNavigationType type,
                       int historyTarget);
  void endLoad(const std::shared_ptr<KGWebLoad>& load, KGWebFetched fetched);
  void showPage(std::unique_ptr<kg::ui::WebDocument> document, const std::string& address);
  void cancelLoad();
  void goTo(int index);
  void tapped(const CGPoint& pagePoint);
  void scrollToFragment(const std::string& fragment, const std::string& address);
  void fetchImages();
  void imageArrived(const std::string& address, std::shared_ptr<class UIImage> image);
  double pageScale() const;

  std::weak_ptr<UIWebViewDelegate> delegate_;
  std::shared_ptr<NSURLRequest> request_;
  std::shared_ptr<KGWebLoad> load_;
  bool loading_ = false;
  bool scalesPageToFit_ = false;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<KGWebDocumentView> documentView_;
  std::shared_ptr<kg::ui::WebDocument> page_;
  // Stops the image fetches of the page shown.
  std::shared_ptr<KGWebLoad> pageLoads_;
  int laidOutWidth_ = 0;
  std::string pageAddress_;
  std::optional<NSError> lastError_;
  std::vector<std::shared_ptr<NSURLRequest>> history_;
  int historyIndex_ = -1;
};
