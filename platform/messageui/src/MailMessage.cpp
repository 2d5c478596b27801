/*
 * Turns a message into the text of a mail file, and reads the main headers of such a text back.
 * formatMessage writes the headers, encoding what plain ASCII cannot carry, then a blank line and
 * the body, either as it is or as quoted-printable. readHeaders goes the other way for the headers
 * alone: it joins folded lines, then decodes the encoded words. oneLine blanks control characters
 * in the values that callers supply for headers, so that a line break in one cannot begin another
 * header.
 */
#include <KGCore/TextCodings.h>
#include <KGCore/Unicode.h>
#include <KGMail/MailMessage.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <random>

namespace kg::mail {
namespace {

constexpr const char* kCRLF = "\r\n";
// Lines are kept within the length that every reader takes.
constexpr size_t kFoldColumn = 76;

bool isPlainASCII(std::string_view text) {
  for (unsigned char c : text) {
    // A tab may stay; a line break or a NUL makes the text not plain.
    if (c >= 0x80 || (c < 0x20 && c != '\t')) return false;
  }
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Encoded words of at most 75 characters, never splitting a character.
std::string encodedWords(std::string_view text) {
  // 45 bytes become 60 characters of base64; with 10 in front and 2 behind, a word is 72 long.
  constexpr size_t kBytesPerWord = 45;
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(text.size(), at + kBytesPerWord);
    // A continuation byte at the cut means a character would be split, so the cut moves back to
    // where it starts. With a three-byte character at 44 to 46, the cut goes from 45 to 44.
    // Stopping at at + 1 takes at least one byte each time, even from text that is nothing but
    // continuation bytes.
    while (end < text.size() && end > at + 1 &&
           (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
      --end;
    }
    // Every further word goes on a folded line of its own; decodeWords drops the blank between
    // them.
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + kg::codings::base64Encoded(text.substr(at, end - at)) + "?=";
    at = end;
  }
  return out;
}

// An unstructured header's text (a subject).
std::string headerText(std::string_view text) {
  // A long ASCII subject is encoded as well, since only encodedWords folds. The limit of 66 keeps
  // "Subject: " and the text within one line of 76.
  std::string line = oneLine(text);
  // Text that looks like an encoded word is encoded too, or it would read back decoded.
  if (isPlainASCII(line) && line.size() <= kFoldColumn - 10 &&
      line.find("=?") == std::string::npos) {
    return line;
  }
  return encodedWords(line);
}

// One address; a display name outside ASCII is encoded, the address stays.
std::string addressText(std::string_view recipient) {
  std::string line = oneLine(recipient);
  size_t start = line.find_first_not_of(' ');
  size_t end = line.find_last_not_of(' ');
  line = start == std::string::npos ? "" : line.substr(start, end - start + 1);
  size_t open = line.rfind('<');
  // An empty line counts as plain, so back() is not reached for it. Without a name before the "<",
  // or without a closing ">", there is nothing to encode apart from the address, and the text is
  // returned unchanged.
  if (isPlainASCII(line) || open == std::string::npos || open == 0 || line.back() != '>') {
    return line;
  }
  std::string name = line.substr(0, open);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
    name = name.substr(1, name.size() - 2);
  }
  return encodedWords(name) + " " + line.substr(open);
}

// "Name: a, b" folded between addresses.
std::string addressHeader(const std::string& name, const std::vector<std::string>& recipients) {
  std::string out = name + ":";
  size_t column = out.size();
  bool first = true;
  for (const auto& recipient : recipients) {
    std::string address = addressText(recipient);
    if (address.empty()) continue;
    if (!first) {
      out += ",";
      ++column;
    }
    // At column 60 the comma makes it 61; an address of 20 would end at 82, past 76, so it goes on
    // a new line and the column becomes 21. The blank put before each address also marks that line
    // as a continuation. The first address is not folded, whatever its length.
    if (!first && column + 1 + address.size() > kFoldColumn) {
      out += kCRLF;
      column = 0;
    }
    out += " " + address;
    column += 1 + address.size();
    first = false;
  }
  // With no address left the header is omitted, not written empty.
  return first ? "" : out + kCRLF;
}

// The body's lines, whatever their ends were.
std::vector<std::string> bodyLines(std::string_view body) {
  // Starts with one line, so an empty body is one empty line. "a\r\nb\n" gives "a", "b" and an
  // empty third line.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\r' || body[i] == '\n') {
      if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += body[i];
    }
  }
  return lines;
}

std::string quotedPrintable(const std::vector<std::string>& lines) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const auto& line : lines) {
    std::string encoded;
    size_t column = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      bool last = i + 1 == line.size();
      std::string piece;
      // "=" is the escape sign, so it is itself written as "=3D". A blank at a line's end is
      // escaped too, as mail programs on the way may strip it. Bytes from 0x80 go out one by one:
      // "é" becomes "=C3=A9".
      if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last)) {
        piece = static_cast<char>(c);
      } else {
        piece = {'=', hex[c >> 4], hex[c & 15]};
      }
      // Leaves the 76th column for the "=" that marks a soft break. A piece is tested whole, so an
      // escape is never cut in two.
      if (column + piece.size() > kFoldColumn - 1) {
        encoded += "=\r\n";
        column = 0;
      }
      encoded += piece;
      column += piece.size();
    }
    out += encoded + kCRLF;
  }
  return out;
}

std::string trimmed(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(start, end - start + 1));
}

// "=?charset?B|Q?text?=" words decoded; the charset is taken as UTF-8.
std::string decodeWords(std::string_view text) {
  std::string out;
  size_t at = 0;
  bool afterWord = false;
  while (at < text.size()) {
    size_t start = text.find("=?", at);
    if (start == std::string_view::npos) {
      out += text.substr(at);
      break;
    }
    size_t q1 = text.find('?', start + 2);
    size_t q2 = q1 == std::string_view::npos ? q1 : text.find('?', q1 + 1);
    // The search starts after the second "?", so that a Q text beginning with "=" is not taken for
    // the closing "?=".
    size_t end = q2 == std::string_view::npos ? q2 : text.find("?=", q2 + 1);
    // The encoding must be a single letter between its question marks. If the word is malformed,
    // the rest of the text is copied as it stands and decoding stops.
    if (end == std::string_view::npos || q2 != q1 + 2) {
      out += text.substr(at);
      break;
    }
    std::string_view between = text.substr(at, start - at);
    // Blanks between two encoded words are folding, not text.
    if (!afterWord || between.find_first_not_of(" \t") != std::string_view::npos) out += between;
    char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(text[q1 + 1])));
    std::string_view payload = text.substr(q2 + 1, end - q2 - 1);
    if (kind == 'B') {
      // Base64 that does not decode leaves the whole word in the text as written.
      out += kg::codings::base64Decoded(payload).value_or(
          std::string(text.substr(start, end + 2 - start)));
    } else {
      // Any letter but B is read as Q: "a_b=C3=A9" gives "a bé". An "=" without two hex digits
      // after it is kept as text.
      for (size_t i = 0; i < payload.size(); ++i) {
        if (payload[i] == '_') {
          out += ' ';
        } else if (payload[i] == '=' && i + 2 < payload.size() && hexValue(payload[i + 1]) >= 0 &&
                   hexValue(payload[i + 2]) >= 0) {
          out += static_cast<char>(hexValue(payload[i + 1]) * 16 + hexValue(payload[i + 2]));
          i += 2;
        } else {
          out += payload[i];
        }
      }
    }
    at = end + 2;
    afterWord = true;
  }
  // Repaired only once everything is joined, since a sender may have split one character between
  // two words.
  return kg::unicode::repairUtf8(out);
}

std::string newMessageID(const MailMessage& message) {
  // The counter tells apart messages made in the same second, the process ID and the random salt
  // those of different processes. The domain is what follows the last "@" of the sender, less a
  // closing ">".
  static std::atomic<unsigned> counter{0};
  static const unsigned long salt = std::random_device{}();
  size_t at = message.from.rfind('@');
  std::string domain = at == std::string::npos ? "localhost" : message.from.substr(at + 1);
  while (!domain.empty() && (domain.back() == '>' || domain.back() == ' ')) domain.pop_back();
  char local[96];
  std::snprintf(local, sizeof local, "%lld.%d.%u.%lx", static_cast<long long>(message.date),
                static_cast<int>(::getpid()), counter++, salt);
  return std::string(local) + "@" + (domain.empty() ? "localhost" : oneLine(domain));
}

}  // namespace

std::string oneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Each control byte becomes one blank, so the length stays the same. The cast matters: where
    // char is signed, the bytes of UTF-8 text would be negative and be blanked as well.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return out;
}

std::string dateHeader(double secondsSince1970) {
  std::time_t t = static_cast<std::time_t>(secondsSince1970);
  std::tm utc{};
  ::gmtime_r(&t, &utc);
  // Fixed English names, because a mail date must not follow the locale. The time is taken in UTC,
  // hence the constant "+0000"; 0 gives "Thu, 01 Jan 1970 00:00:00 +0000".
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday],
                utc.tm_mday, months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                utc.tm_sec);
  return text;
}

std::string formatMessage(const MailMessage& message) {
  std::string out = addressHeader("From", {message.from});
  out += addressHeader("To", message.to);
  out += addressHeader("Cc", message.cc);
  out += addressHeader("Bcc", message.bcc);
  out += "Subject: " + headerText(message.subject) + kCRLF;
  out += "Date: " + dateHeader(message.date) + kCRLF;
  // The ID is expected without angle brackets, which are added below.
  std::string id = message.messageID.empty() ? newMessageID(message) : oneLine(message.messageID);
  out += "Message-ID: <" + id + ">" + kCRLF;
  out += "MIME-Version: 1.0\r\n";
  out += std::string("Content-Type: text/") + (message.isHTML ? "html" : "plain") +
         "; charset=UTF-8\r\n";
  auto lines = bodyLines(message.body);
  bool plain = true;
  // One transfer encoding covers the whole body, so a single line that is not ASCII, or is over
  // the 998 characters a mail line may have, makes all of it quoted-printable.
  for (const auto& line : lines) plain = plain && isPlainASCII(line) && line.size() <= 998;
  out += std::string("Content-Transfer-Encoding: ") + (plain ? "7bit" : "quoted-printable") + kCRLF;
  out += kCRLF;
  if (plain) {
    for (const auto& line : lines) out += line + kCRLF;
  } else {
    out += quotedPrintable(lines);
  }
  return out;
}

MessageHeaders readHeaders(std::string_view message) {
  MessageHeaders headers;
  std::string current;
  // Takes in the header gathered in current. It runs when the next header starts and once more
  // after the loop, for the last one. On the first run current is empty, has no colon and is
  // passed over. If a header is repeated, the later value stays.
  auto finish = [&] {
    size_t colon = current.find(':');
    if (colon == std::string::npos) return;
    std::string name = current.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string value = decodeWords(trimmed(std::string_view(current).substr(colon + 1)));
    if (name == "from") headers.from = value;
    if (name == "to") headers.to = value;
    if (name == "cc") headers.cc = value;
    if (name == "bcc") headers.bcc = value;
    if (name == "subject") headers.subject = value;
    if (name == "date") headers.date = value;
  };
  size_t at = 0;
  while (at < message.size()) {
    size_t end = message.find('\n', at);
    std::string_view line =
        message.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? message.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The blank line ends the headers, so nothing in the body is taken for one. It also makes
    // line[0] below valid.
    if (line.empty()) break;
    if (line[0] == ' ' || line[0] == '\t') {
      // The leading blank is kept: "Subject: a" followed by " b" reads as "a b".
      current += line;
      continue;
    }
    finish();
    current = std::string(line);
  }
  finish();
  return headers;
}

}  // namespace kg::mail
