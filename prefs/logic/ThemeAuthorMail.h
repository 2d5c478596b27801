#pragma once
// The message to a theme's author, in the program's composer or, without
// one, as a "mailto:" address for the mail program. The composer's result
// is told as the support mail's is (SupportMail.h).
#include <optional>
#include <string>
#include <string_view>

namespace kg::prefs {

// "%@ Theme" with the theme's title.
std::string authorMailSubject(std::string_view themeTitle);
// The plain-text body with the program's version and the stored current
// theme ("(null)" when there is none, as the format prints it).
std::string authorMailBody(std::string_view version,
                           const std::optional<std::string>& currentTheme);
// "mailto:ADDRESS?subject=TITLE". The address and the title come from a
// theme's own description, so each is escaped whole as its part of the
// address: a "?", "&", "," or "#" in them cannot add recipients or fields.
std::string authorMailtoAddress(std::string_view email, std::string_view themeTitle);

}  // namespace kg::prefs
