#pragma once
// Texts read from an address, and the percent escapes of addresses.
#include <Foundation/NSError.h>
#include <Foundation/NSURL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

enum NSStringEncoding : unsigned long {
  NSASCIIStringEncoding = 1,
  NSUTF8StringEncoding = 4,
  NSISOLatin1StringEncoding = 5,
};

// A body that is not text in the encoding asked for.
enum : int { NSFileReadInapplicableStringEncodingError = 261 };

struct NSString {
  // The body as UTF-8 text. A fetch failure gives its NSURLErrorDomain error;
  // bytes that are not of `encoding` (or an encoding not listed above) give
  // NSFileReadInapplicableStringEncodingError.
  static std::optional<std::string> stringWithContentsOfURL(const std::shared_ptr<NSURL>& url,
                                                            NSStringEncoding encoding,
                                                            NSError* error);
  // stringByAddingPercentEscapesUsingEncoding: with UTF-8 — every byte that an
  // address cannot hold as it is ("%" included, so an escape is kept as
  // text) becomes "%XX"; the address's own delimiters stay.
  static std::string stringByAddingPercentEscapes(std::string_view text);
  // The same for one part of an address (a query value, say): only letters,
  // digits, "-._~" and the characters of `alsoKept` stay.
  static std::string stringByAddingPercentEscapes(std::string_view text, std::string_view alsoKept);
  // stringByReplacingPercentEscapesUsingEncoding: with UTF-8 — nothing when an
  // escape is malformed or the result is not UTF-8.
  static std::optional<std::string> stringByReplacingPercentEscapes(std::string_view text);
};
