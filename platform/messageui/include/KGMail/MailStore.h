#pragma once
// The device's mail folders: a sent message and a saved draft are each one
// ".eml" file, written whole and atomically.
#include <KGCore/OutcomeOf.h>
#include <KGMail/MailMessage.h>

#include <string>
#include <vector>

namespace kg::mail {

enum class Folder { Sent, Drafts };

inline constexpr const char* kMailFolder = "/private/var/mobile/Library/Mail";
// "Sent" or "Drafts".
const char* folderName(Folder folder);
// The folder's device path.
std::string folderPath(Folder folder);

// The new file's device path.
OutcomeOf<std::string> storeMessage(Folder folder, const MailMessage& message);

struct StoredMessage {
  Folder folder;
  std::string path;  // device path
  MessageHeaders headers;
};
// Drafts then Sent, each oldest first; unreadable files are left out.
std::vector<StoredMessage> storedMessages();

}  // namespace kg::mail
