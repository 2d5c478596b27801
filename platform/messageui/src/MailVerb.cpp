/*
 * Lets a command from outside answer the composer on screen in the user's place. The handler turns
 * the word into a result, finds the composer in front and finishes it, then replies with the
 * stored file's path or the reason for a refusal.
 */
#include "MailVerb.h"

#include <KGAppHost/ProgramHost.h>
#include <MessageUI/MFMailComposeViewController.h>
#include <UIKit/UIWindow.h>

namespace kg::mail {

void registerMailVerb() {
  // Each composer's init calls this, but the verb is to be added once.
  static bool registered = false;
  if (registered) return;
  registered = true;
  using kg::control::failure;
  using kg::control::ok;
  kg::app::ProgramHost::shared().server().registerVerb("mail", [](const kg::control::Arguments& a) {
    static const std::pair<const char*, MFMailComposeResult> answers[] = {
        {"cancel", MFMailComposeResultCancelled},
        {"save", MFMailComposeResultSaved},
        {"send", MFMailComposeResultSent},
        {"fail", MFMailComposeResultFailed}};
    // Points into the static table, so it stays valid after the loop; null means that no word
    // matched.
    const MFMailComposeResult* result = nullptr;
    for (const auto& [word, value] : answers) {
      if (a.text("ANSWER") == word) result = &value;
    }
    if (!result) return failure("`mail list` reads the device's files; kgsim answers it.");
    auto window = kg::app::ProgramHost::shared().screen();
    auto composer = window ? MFMailComposeViewController::shownComposer(*window) : nullptr;
    if (!composer) return failure("There is no mail composer on screen.");
    if (auto finished = composer->finishWithResult(*result); !finished)
      return kg::control::answer(finished);
    // finishWithResult returns done even if storing failed, so a send or save without a path is
    // reported as a failure here. Cancel and fail store nothing and get an empty reply.
    bool stores = *result == MFMailComposeResultSent || *result == MFMailComposeResultSaved;
    if (stores && composer->storedPath().empty()) {
      return failure(
          "The message could not be stored, so the composer reported a failure "
          "(the system log says why).");
    }
    return ok(composer->storedPath().empty() ? "" : composer->storedPath() + "\n");
  });
}

}  // namespace kg::mail
