// The "…WithContentsOfURL:" reads of NSData, NSDictionary and NSString, and
// the percent escapes of NSString.
#include <Foundation/NSData.h>
#include <Foundation/NSDictionary.h>
#include <Foundation/NSString.h>
#include <Foundation/NSURLConnection.h>
#include <KGCore/Unicode.h>


// Turns an HTTP error status into a failed read. sendSynchronousRequest counts a finished exchange
// as success whatever its status, so the check has to happen here. The other two readers in this
// file go through this method and inherit it.
std::optional<plist::Data> NSData::dataWithContentsOfURL(const std::shared_ptr<NSURL>& url,
                                                         NSError* error) {
  if (!url) {
    if (error) *error = {NSURLErrorBadURL, NSURLErrorDomain, "There is no address to read."};
    return std::nullopt;
  }
  // The time-out is named because the one-argument requestWithURL would set 60 seconds instead.
  auto request = NSURLRequest::requestWithURL(url, NSURLRequestUseProtocolCachePolicy,
                                              NSURLConnection::kDefaultTimeout);
  NSURLResponse response;
  auto body = NSURLConnection::sendSynchronousRequest(*request, &response, error);
  // An error page has a body too, and it must not pass for the resource: a 404 with HTML gives
  // nothing, while a status of 399 or below keeps its body.
  if (body && response.statusCode >= 400) {
    if (error) {
      *error = {
          response.statusCode == 404 ? NSURLErrorFileDoesNotExist : NSURLErrorBadServerResponse,
          NSURLErrorDomain,
          "The server answered with status " + std::to_string(response.statusCode) + " (" +
              url->absoluteString() + ")"};
    }
    return std::nullopt;
  }
  return body;
}

// A failed fetch, bytes that do not parse and a root that is not a dictionary all give the same
// empty answer, since there is no error parameter to tell them apart.
std::optional<plist::Dictionary> NSDictionary::dictionaryWithContentsOfURL(
    const std::shared_ptr<NSURL>& url) {
  auto body = NSData::dataWithContentsOfURL(url);
  if (!body) return std::nullopt;
  auto value = plist::parse(std::span<const std::uint8_t>(*body));
  if (!value || !value->isDictionary()) return std::nullopt;
  return std::move(*value->asDictionary());
}

// The result is UTF-8 whatever encoding was asked for. The caller's encoding decides how the bytes
// are read; the charset the server announced is not consulted.
std::optional<std::string> NSString::stringWithContentsOfURL(const std::shared_ptr<NSURL>& url,
                                                             NSStringEncoding encoding,
                                                             NSError* error) {
  auto body = NSData::dataWithContentsOfURL(url, error);
  if (!body) return std::nullopt;
  std::string bytes(body->begin(), body->end());
  std::string text;
  bool decoded = false;
  // An encoding without a case here leaves decoded false and so ends in the error below.
  switch (encoding) {
    case NSUTF8StringEncoding:
      // The check must come before the move, which takes the contents out of bytes.
      decoded = kg::unicode::isValidUtf8(bytes);
      text = std::move(bytes);
      break;
    case NSASCIIStringEncoding:
      decoded = true;
      for (unsigned char c : bytes) decoded = decoded && c < 0x80;
      text = std::move(bytes);
      break;
    case NSISOLatin1StringEncoding:
      // A Latin-1 byte is its own code point, so 0xE9 becomes the two bytes C3 A9. The loop
      // variable is unsigned to keep values from 0x80 up from turning negative.
      for (unsigned char c : bytes) kg::unicode::appendUtf8(text, c);
      decoded = true;
      break;
  }
  if (!decoded) {
    if (error) {
      *error = {NSFileReadInapplicableStringEncodingError, NSCocoaErrorDomain,
                "The text at " + url->absoluteString() +
                    " couldn\u2019t be read in the encoding asked for."};
    }
    return std::nullopt;
  }
  return text;
}

// Keeps the characters that separate the parts of an address. "%" is not among them, so text that
// is already escaped is escaped again: "%20" becomes "%2520".
std::string NSString::stringByAddingPercentEscapes(std::string_view text) {
  return stringByAddingPercentEscapes(text, ":/?#@!$&'()*+,;=");
}

// Works on bytes, not characters: a two-byte UTF-8 character becomes two escapes, as C3 A9 gives
// "%C3%A9".
std::string NSString::stringByAddingPercentEscapes(std::string_view text,
                                                   std::string_view alsoKept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto unreserved = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
  };
  std::string escaped;
  for (unsigned char c : text) {
    if (unreserved(c) || alsoKept.find(static_cast<char>(c)) != std::string_view::npos) {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    }
  }
  return escaped;
}

// Answers nothing for a broken escape or for a result that is not UTF-8. A "+" stays a "+".
std::optional<std::string> NSString::stringByReplacingPercentEscapes(std::string_view text) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Both digits must lie inside the text: in "100%" the sign is at 3, and 3 + 2 is past the size
    // of 4.
    if (i + 2 >= text.size() || digit(text[i + 1]) < 0 || digit(text[i + 2]) < 0) {
      return std::nullopt;
    }
    decoded += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
    i += 2;
  }
  // Checked on the whole result, because one character may be spread over several escapes.
  if (!kg::unicode::isValidUtf8(decoded)) return std::nullopt;
  return decoded;
}
