#pragma once
// Reading an address whole, as the Foundation classes' "…WithContentsOfURL:"
// do: a fetch of NSURLConnection's limits with its default time-out. An
// answer with an HTTP status of 400 or more is no content.
#include <Foundation/NSError.h>
#include <Foundation/NSURL.h>
#include <KGPropertyList/Plist.h>

#include <memory>
#include <optional>

struct NSData {
  // Nothing for no address or any failure.
  static std::optional<plist::Data> dataWithContentsOfURL(const std::shared_ptr<NSURL>& url,
                                                          NSError* error = nullptr);
};
