#pragma once
// A mail message and its RFC 5322 form: CRLF line ends, the texts of
// headers in UTF-8 as encoded words, the body quoted-printable when it is
// not short-lined ASCII.
#include <string>
#include <string_view>
#include <vector>

namespace kg::mail {

struct MailMessage {
  std::string from;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  // Kept in the stored copy only: a sent message's own record.
  std::vector<std::string> bcc;
  std::string subject;
  std::string body;
  bool isHTML = false;
  double date = 0;  // seconds since 1970
  // Without its angle brackets; one is made when empty.
  std::string messageID;
};

// The text as one header line can carry it: every line break and other
// control character becomes a space, so outside text never starts a header
// of its own.
std::string oneLine(std::string_view text);

// "Wed, 30 Dec 2026 08:26:27 +0000".
std::string dateHeader(double secondsSince1970);

std::string formatMessage(const MailMessage& message);

// What a stored message's headers say, encoded words decoded.
struct MessageHeaders {
  std::string from;
  std::string to;
  std::string cc;
  std::string bcc;
  std::string subject;
  std::string date;
};
MessageHeaders readHeaders(std::string_view message);

}  // namespace kg::mail
