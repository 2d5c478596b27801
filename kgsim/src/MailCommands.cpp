// `kgsim mail list`: the messages the device's composers stored.
#include <KGMail/MailStore.h>

#include <iostream>

#include "Commands.h"

namespace kgsim {

// Prints one entry per stored message. The JSON keeps the three kinds of recipient apart and gives
// the headers as stored, while the text joins the recipients in one column.
int mailListCommand(Context& context, const Args& args) {
  requireMade(context);
  if (args.has("--json")) {
    kg::json::Value::Array list;
    for (const auto& message : kg::mail::storedMessages()) {
      list.push_back(kg::json::Value::Object{{"folder", kg::mail::folderName(message.folder)},
                                             {"to", message.headers.to},
                                             {"cc", message.headers.cc},
                                             {"bcc", message.headers.bcc},
                                             {"subject", message.headers.subject},
                                             {"path", message.path}});
    }
    std::cout << kg::json::write(list, 1) << "\n";
    return 0;
  }
  for (const auto& message : kg::mail::storedMessages()) {
    // Empty kinds add nothing: to `ann` with cc `bob` and no bcc reads `ann (cc bob)`.
    std::string recipients = message.headers.to;
    if (!message.headers.cc.empty()) recipients += " (cc " + message.headers.cc + ")";
    if (!message.headers.bcc.empty()) recipients += " (bcc " + message.headers.bcc + ")";
    // Tabs part the columns and a newline ends the row, so the headers go through oneLine before
    // they are printed.
    std::cout << kg::mail::folderName(message.folder) << "\t" << kg::mail::oneLine(recipients)
              << "\t" << kg::mail::oneLine(message.headers.subject) << "\t" << message.path << "\n";
  }
  return 0;
}

}  // namespace kgsim
