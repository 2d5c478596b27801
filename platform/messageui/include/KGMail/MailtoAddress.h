#pragma once
// "mailto:" addresses: recipients before the "?", then "to", "cc", "bcc",
// "subject" and "body" fields joined by "&", each percent-decoded ("+"
// stays a plus). Names are matched without case; other fields are ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::mail {

struct MailtoAddress {
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::vector<std::string> bcc;
  std::string subject;  // one line
  std::string body;     // line breaks as "\n"
};

// Nothing when the address is no "mailto:" address.
std::optional<MailtoAddress> parseMailto(std::string_view address);

}  // namespace kg::mail
