// `kgsim mail list`: the messages the device's composers stored.
#include <KGMail/MailStore.h>

#include <iostream>

#include "Commands.h"

namespace kgsim {

int mailListCommand(Context& context, const Args&) {
  requireMade(context);
  for (const auto& message : kg::mail::storedMessages()) {
    std::string recipients = message.headers.to;
    if (!message.headers.cc.empty()) recipients += " (cc " + message.headers.cc + ")";
    if (!message.headers.bcc.empty()) recipients += " (bcc " + message.headers.bcc + ")";
    std::cout << kg::mail::folderName(message.folder) << "\t" << kg::mail::oneLine(recipients)
              << "\t" << kg::mail::oneLine(message.headers.subject) << "\t" << message.path << "\n";
  }
  return 0;
}

}  // namespace kgsim
