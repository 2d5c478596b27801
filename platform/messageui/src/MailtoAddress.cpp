/*
 * Takes a mailto address apart into recipients, subject and body. The text is split at its
 * separators first and each piece is percent-decoded afterwards, so an encoded "&" or "=" stays
 * part of its value. Subject and recipients are brought to one line, while the body keeps its line
 * breaks.
 */
#include <KGCore/TextCodings.h>
#include <KGCore/Unicode.h>
#include <KGMail/MailMessage.h>
#include <KGMail/MailtoAddress.h>

#include <algorithm>
#include <cctype>

namespace kg::mail {
namespace {

// NUL bytes are dropped.
std::string percentDecoded(std::string_view text) {
  std::string out = kg::codings::percentDecoded(text);
  std::erase(out, '\0');
  // Decoded bytes can be anything, so they are made valid UTF-8 again.
  return kg::unicode::repairUtf8(out);
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Gives at least one part, and keeps empty ones: "a,,b" has three. The parts are views into text
// and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t at = 0;
  for (;;) {
    size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return parts;
    at = end + 1;
  }
}

// Recipients separated by commas, each one line and trimmed; empty ones left out.
void addRecipients(std::vector<std::string>& list, std::string_view encoded) {
  for (auto part : split(encoded, ',')) {
    // oneLine comes after the decoding, or a line break written as "%0A" would slip through.
    std::string one = oneLine(percentDecoded(part));
    size_t start = one.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    size_t end = one.find_last_not_of(' ');
    list.push_back(one.substr(start, end - start + 1));
  }
}

// Line breaks of any kind as "\n".
std::string bodyText(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += '\n';
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::optional<MailtoAddress> parseMailto(std::string_view address) {
  constexpr std::string_view kScheme = "mailto:";
  // The scheme is matched in any case, so "MAILTO:" is taken too.
  if (address.size() < kScheme.size() || lowered(address.substr(0, kScheme.size())) != kScheme) {
    return std::nullopt;
  }
  std::string_view rest = address.substr(kScheme.size());
  // The fragment goes first, so that a "?" behind the "#" is not taken for the start of the
  // fields.
  rest = rest.substr(0, rest.find('#'));
  size_t question = rest.find('?');
  MailtoAddress mail;
  addRecipients(mail.to, rest.substr(0, question));
  if (question == std::string_view::npos) return mail;
  bool subjectSeen = false, bodySeen = false;
  for (auto field : split(rest.substr(question + 1), '&')) {
    // Only the first "=" divides, so "body=a=b" has the value "a=b". A field without one is
    // skipped.
    size_t equals = field.find('=');
    if (equals == std::string_view::npos) continue;
    std::string name = lowered(percentDecoded(field.substr(0, equals)));
    std::string_view value = field.substr(equals + 1);
    if (name == "to") {
      addRecipients(mail.to, value);
    } else if (name == "cc") {
      addRecipients(mail.cc, value);
    } else if (name == "bcc") {
      addRecipients(mail.bcc, value);
    } else if (name == "subject" && !subjectSeen) {
      mail.subject = oneLine(percentDecoded(value));
      subjectSeen = true;
    } else if (name == "body" && !bodySeen) {
      mail.body = bodyText(percentDecoded(value));
      bodySeen = true;
    }
  }
  return mail;
}

}  // namespace kg::mail
