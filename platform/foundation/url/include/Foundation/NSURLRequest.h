#pragma once
// A request for an address: what a fetch or a web view loads.
#include <Foundation/NSURL.h>

#include <memory>

enum NSURLRequestCachePolicy : int {
  NSURLRequestUseProtocolCachePolicy = 0,
  NSURLRequestReloadIgnoringLocalCacheData = 1,
  NSURLRequestReturnCacheDataElseLoad = 2,
  NSURLRequestReturnCacheDataDontLoad = 3,
};

class NSURLRequest {
 public:
  // The default policy and 60 seconds.
  static std::shared_ptr<NSURLRequest> requestWithURL(std::shared_ptr<NSURL> url);
  // A time-out that is not positive counts as the fetch's own default.
  static std::shared_ptr<NSURLRequest> requestWithURL(std::shared_ptr<NSURL> url,
                                                      NSURLRequestCachePolicy cachePolicy,
                                                      double timeoutInterval);

  // Nothing when made without an address.
  const std::shared_ptr<NSURL>& URL() const { return url_; }
  NSURLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
  double timeoutInterval() const { return timeoutInterval_; }

 private:
  std::shared_ptr<NSURL> url_;
  NSURLRequestCachePolicy cachePolicy_ = NSURLRequestUseProtocolCachePolicy;
  double timeoutInterval_ = 60;
};
