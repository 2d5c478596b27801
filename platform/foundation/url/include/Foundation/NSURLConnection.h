#pragma once
// Fetching an address over HTTP or HTTPS, synchronously on the calling
// thread: called on the main thread it blocks it, and the run loop's other
// sources wait, as on the phone.
//
// Every fetch ends: redirects are followed up to kMaxRedirects, the whole
// transfer is bounded by the request's time-out (kDefaultTimeout when it has
// none), and a body longer than kMaxBodyBytes is refused. Other schemes
// ("file:" among them) are refused as unsupported. Failures come back as
// nothing with an NSError of NSURLErrorDomain.
#include <Foundation/NSError.h>
#include <Foundation/NSURLError.h>
#include <Foundation/NSURLRequest.h>
#include <KGPropertyList/Plist.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

// What the server answered, after redirects.
struct NSURLResponse {
  std::shared_ptr<NSURL> URL;
  int statusCode = 0;
  // The Content-Type's media type, lower case ("text/html"); its "charset".
  std::string MIMEType;
  std::string textEncodingName;
};

class NSURLConnection {
 public:
  static constexpr std::size_t kMaxBodyBytes = 16u << 20;
  static constexpr double kDefaultTimeout = 30;
  static constexpr long kMaxRedirects = 10;

  // sendSynchronousRequest:returningResponse:error: — the body whatever the
  // HTTP status (a 404 page is a page). `stop`, when requested from another
  // thread, ends the fetch with NSURLErrorCancelled.
  static std::optional<plist::Data> sendSynchronousRequest(const NSURLRequest& request,
                                                           NSURLResponse* response, NSError* error,
                                                           std::stop_token stop = {});
};
