/*
 * Builds requests that merely carry an address, a cache policy and a time-out in seconds. Nothing
 * is checked here: NSURLConnection deals with a null address or an unusable time-out when sending.
 */
#include <Foundation/NSURLRequest.h>

std::shared_ptr<NSURLRequest> NSURLRequest::requestWithURL(std::shared_ptr<NSURL> url) {
  return requestWithURL(std::move(url), NSURLRequestUseProtocolCachePolicy, 60);
}

std::shared_ptr<NSURLRequest> NSURLRequest::requestWithURL(std::shared_ptr<NSURL> url,
                                                           NSURLRequestCachePolicy cachePolicy,
                                                           double timeoutInterval) {
  auto request = std::make_shared<NSURLRequest>();
  request->url_ = std::move(url);
  request->cachePolicy_ = cachePolicy;
  request->timeoutInterval_ = timeoutInterval;
  return request;
}
