/*
 * Builds the subject and body for a mail to a theme's author, and the "mailto:" form of the same
 * message, which carries no body.
 */
#include "logic/ThemeAuthorMail.h"

#include <Foundation/NSLog.h>
#include <Foundation/NSString.h>

namespace kg::prefs {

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
  // "@" is exempt from escaping so that the address keeps its usual form. The subject is the bare
  // title, without the " Theme" that authorMailSubject adds.
  return "mailto:" + NSString::stringByAddingPercentEscapes(email, "@") +
         "?subject=" + NSString::stringByAddingPercentEscapes(themeTitle, "");
}

}  // namespace kg::prefs
