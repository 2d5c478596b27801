// Feeds arbitrary bytes to the "mailto:" parser and to the header reader,
// and writes what the parser gave as a message: however hostile the address,
// every header line of the message is one of ours or the fold of one.
#include <KGMail/MailMessage.h>
#include <KGMail/MailtoAddress.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool isOurHeaderLine(std::string_view line) {
  static constexpr std::string_view kNames[] = {"From: ",         "To: ",
                                                "Cc: ",           "Bcc: ",
                                                "Subject: ",      "Date: ",
                                                "Message-ID: <",  "MIME-Version: 1.0",
                                                "Content-Type: ", "Content-Transfer-Encoding: "};
  if (line.starts_with(" ")) return true;
  for (auto name : kNames) {
    if (line.starts_with(name)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  kg::mail::readHeaders(bytes);
  auto address = kg::mail::parseMailto("mailto:" + bytes);
  if (!address) std::abort();
  kg::mail::MailMessage message;
  message.from = "mobile@iphone.local";
  message.to = address->to;
  message.cc = address->cc;
  message.bcc = address->bcc;
  message.subject = address->subject;
  message.body = address->body;
  const std::string text = kg::mail::formatMessage(message);
  size_t at = 0;
  for (;;) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) std::abort();  // the headers end with a blank line
    std::string_view line(text.data() + at, end - at);
    if (line.empty()) break;
    if (line.find('\r') != std::string_view::npos || line.find('\n') != std::string_view::npos ||
        !isOurHeaderLine(line)) {
      std::abort();
    }
    at = end + 2;
  }
  return 0;
}
