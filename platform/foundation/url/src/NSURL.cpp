/*
 * Splits an address into its parts and refuses text that is not one. URLWithString first checks
 * the characters of the whole text, then cuts off scheme, fragment and query, and last takes the
 * authority apart into user, host and port. A null pointer is the answer to a refusal. The parts
 * are stored as written, escapes and letter case included; path and isWebAddress do their
 * conversions when asked.
 */
#include <Foundation/NSURL.h>
#include <KGCore/TextCodings.h>

#include <cctype>
#include <cstring>

namespace {

bool isHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Unreserved and reserved characters, and "%" for an escape.
bool isAddressCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  // strchr also finds the terminator of its string, so a NUL character would count as allowed
  // without the first test.
  return c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

bool wellFormed(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isAddressCharacter(text[i])) return false;
    // An escape needs two hex digits inside the text: "%4" at the end and "%zz" are both refused.
    if (text[i] == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) {
      return false;
    }
  }
  // One fragment at most; brackets belong to an IPv6 host only (checked there).
  auto hash = text.find('#');
  return hash == std::string_view::npos || text.find('#', hash + 1) == std::string_view::npos;
}

// Gives the index of the colon, or 0 for no scheme: "mailto:a@b" gives 6, and "relative/page.html"
// gives 0 at its slash. "host:80/x" reads as scheme "host".
std::size_t schemeLength(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == ':') return i;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

bool noBrackets(std::string_view s) {
  return s.find_first_of("[]") == std::string_view::npos;
}

}  // namespace

std::shared_ptr<NSURL> NSURL::URLWithString(std::string_view text) {
  if (text.empty() || !wellFormed(text)) return nullptr;
  auto url = std::make_shared<NSURL>();
  url->text_ = std::string(text);
  std::string_view rest = text;
  if (std::size_t n = schemeLength(text)) {
    url->scheme_ = std::string(text.substr(0, n));
    rest = text.substr(n + 1);
  }
  url->resourceSpecifier_ = std::string(rest);

  // The fragment goes first because it may contain a "?": "a#b?c" has the fragment "b?c" and no
  // query.
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    url->fragment_ = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (auto question = rest.find('?'); question != std::string_view::npos) {
    url->query_ = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }
  if (!noBrackets(url->query_.value_or("")) || !noBrackets(url->fragment_.value_or(""))) {
    return nullptr;
  }
  if (!rest.starts_with("//")) {
    if (!noBrackets(rest)) return nullptr;
    if (!url->scheme_.empty() && !rest.starts_with("/")) return url;  // opaque
    url->rawPath_ = std::string(rest);
    return url;
  }

  rest.remove_prefix(2);
  std::size_t end = rest.find('/');
  std::string_view authority = rest.substr(0, end);
  url->rawPath_ = end == std::string_view::npos ? "" : std::string(rest.substr(end));
  if (!noBrackets(url->rawPath_)) return nullptr;
  // The last "@" ends the user information, so an earlier one stays on its left. Only the name
  // before the first colon is stored as user.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    std::string_view userInfo = authority.substr(0, at);
    url->user_ = std::string(userInfo.substr(0, userInfo.find(':')));
    authority = authority.substr(at + 1);
    if (!noBrackets(userInfo)) return nullptr;
  }
  std::string_view portText;
  // An IPv6 host contains colons itself, so the port is looked for after the bracket: "[::1]:80"
  // gives host "::1" and port text "80".
  if (authority.starts_with("[")) {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return nullptr;
    url->host_ = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty() && !after.starts_with(":")) return nullptr;
    if (!after.empty()) portText = after.substr(1);
    if (url->host_.empty() ||
        url->host_.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) {
      return nullptr;
    }
  } else {
    auto colon = authority.find(':');
    url->host_ = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    if (!noBrackets(authority) || url->host_.find_first_of(":@") != std::string::npos) {
      return nullptr;
    }
  }
  // A colon with nothing after it leaves the port unset.
  if (!portText.empty()) {
    // Five digits at most keep stoi from overflowing; 99999 gets through here and fails the range
    // check below.
    if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string_view::npos) {
      return nullptr;
    }
    int port = std::stoi(std::string(portText));
    if (port > 65535) return nullptr;
    url->port_ = port;
  }
  return url;
}

std::string NSURL::path() const {
  return kg::codings::percentDecoded(rawPath_);
}

// The scheme keeps the case it was written in, so a lowered copy is compared and "HTTPS" counts.
bool NSURL::isWebAddress() const {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::string s = lower(scheme_);
  return s == "http" || s == "https";
}
