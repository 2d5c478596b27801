#pragma once
// The fonts text is set in.
#include <string>
#include <vector>

namespace kg::render {

// The family of every text, for "Helvetica", "Helvetica-Bold" and the
// system font alike.
inline constexpr const char* kSystemFontFamily = "Nimbus Sans";

// The faces the text is set in, in the order they first appear: the system
// family ("Nimbus Sans", "Nimbus Sans Bold"), then whatever stands in for
// the characters it lacks.
std::vector<std::string> facesForText(const std::string& text, bool bold);

}  // namespace kg::render
