#include "MailtoComposer.h"

#include <KGMail/MailtoAddress.h>

std::shared_ptr<MFMailComposeViewController> composerForAddress(std::string_view address) {
  auto mail = kg::mail::parseMailto(address);
  if (!mail) return nullptr;
  auto composer = kg::plainInit<MFMailComposeViewController>();
  if (!composer) return nullptr;
  composer->setToRecipients(mail->to);
  composer->setCcRecipients(mail->cc);
  composer->setBccRecipients(mail->bcc);
  composer->setSubject(mail->subject);
  composer->setMessageBody(mail->body, false);
  return composer;
}
