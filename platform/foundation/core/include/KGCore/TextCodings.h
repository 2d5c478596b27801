#pragma once
// Bytes written as text: base64 (property-list data, mail headers) and
// percent escapes (addresses).
#include <optional>
#include <string>
#include <string_view>

namespace kg::codings {

std::string base64Encoded(std::string_view bytes);
// Blanks and line ends between digits are skipped; nothing for any other
// byte outside the alphabet, or a digit after the padding.
std::optional<std::string> base64Decoded(std::string_view text);

// A "%" that starts no escape stays as it is.
std::string percentDecoded(std::string_view text);

}  // namespace kg::codings
