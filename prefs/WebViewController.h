#pragma once
// A web page of the maker's, chosen by a site-type word, with a reload
// button; shaking the device reloads it too.
#include <UIKit/UIViewController.h>
#include <UIKit/UIWebView.h>

#include <memory>
#include <string>

class WebViewController : public UIViewController, public UIWebViewDelegate {
 public:
  static std::shared_ptr<WebViewController> initWithSiteType(std::string siteType);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  // Stops the load, so that the indicator comes down with the screen.
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

  void refreshWeb();

  void webViewDidStartLoad(UIWebView& webView) override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  void webView(UIWebView& webView, const NSError& didFailLoadWithError) override;
  using UIWebViewDelegate::webView;

  // So that the screen hears shakes.
  bool canBecomeFirstResponder() const override { return true; }
  void motionBegan(UIEventSubtype motion, const UIEvent& withEvent) override;
  void motionEnded(UIEventSubtype motion, const UIEvent& withEvent) override;

  // The page's view (the property that shares its name with the delegate's
  // methods).
  const std::shared_ptr<UIWebView>& webView() const { return webView_; }
  std::string siteType;

 private:
  std::shared_ptr<UIWebView> webView_;
};
