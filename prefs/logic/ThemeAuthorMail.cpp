#include "logic/ThemeAuthorMail.h"

#include <Foundation/NSLog.h>

namespace kg::prefs {
namespace {

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// UTF-8 bytes outside the unreserved set and `alsoKept` as "%XX".
std::string escaped(std::string_view text, std::string_view alsoKept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (unreserved(c) || alsoKept.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string authorMailSubject(std::string_view themeTitle) {
  return NSStringWithFormat("%@ Theme", themeTitle);
}

std::string authorMailBody(std::string_view version,
                           const std::optional<std::string>& currentTheme) {
  return NSStringWithFormat(
      "--\n  Kestrelgate Pro v%@\n  Current Theme: %@ Theme\n--\n\n/* Your comments here. */",
      version, currentTheme);
}

std::string authorMailtoAddress(std::string_view email, std::string_view themeTitle) {
  return "mailto:" + escaped(email, "@") + "?subject=" + escaped(themeTitle, "");
}

}  // namespace kg::prefs
