/*
 * Keeps messages as .eml files in a Drafts and a Sent folder, and lists them. storeMessage makes
 * the folder if needed, picks a name not yet taken and writes the formatted message there. Names
 * begin with the message's date in UTC, so sorting by name is sorting by time. The listing reads
 * just the start of each file.
 */
#include <Foundation/NSFileManager.h>
#include <KGDeviceFiles/SafeFile.h>
#include <KGMail/MailStore.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>

namespace kg::mail {
namespace {

// What the listing reads of a file: its headers are at its start.
constexpr size_t kHeaderBytes = 64 * 1024;

// A date of 0 in process 412 gives "19700101-000000-412". The process ID keeps programs that store
// in the same second apart.
std::string fileStem(double date) {
  std::time_t t = static_cast<std::time_t>(date);
  std::tm utc{};
  ::gmtime_r(&t, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%d", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(::getpid()));
  return text;
}

std::optional<std::string> readStart(const std::string& devicePath) {
  kg::files::UniqueFd fd(kg::files::openRegularFile(devicePath));
  if (!fd) return std::nullopt;
  std::string bytes(kHeaderBytes, '\0');
  size_t got = 0;
  // A read may return less than asked, so it goes on until the buffer is full or the file ends. An
  // interrupted read is tried again; another error ends the loop with what has come so far.
  while (got < bytes.size()) {
    ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace

const char* folderName(Folder folder) {
  return folder == Folder::Sent ? "Sent" : "Drafts";
}

std::string folderPath(Folder folder) {
  return std::string(kMailFolder) + "/" + folderName(folder);
}

OutcomeOf<std::string> storeMessage(Folder folder, const MailMessage& message) {
  const std::string dir = folderPath(folder);
  if (!kg::files::makeFolders(dir)) {
    return Outcome::refused("Cannot make the mail folder " + dir + ": " + kg::files::reason(errno) +
                            ".");
  }
  // The "/x" merely gives the path a last part, so that the folder itself is opened as the parent.
  // The name check and the write below both use this one descriptor.
  auto parent = kg::files::openParent(dir + "/x");
  if (!parent) return Outcome::refused("Cannot open the mail folder " + dir + ".");
  // A new name: a message never replaces another.
  std::string name;
  // A second message of the same second and process finds "-000" taken and gets "-001". Symbolic
  // links are not followed, so even one that leads nowhere counts as a taken name.
  for (int n = 0;; ++n) {
    char count[16];
    std::snprintf(count, sizeof count, "-%03d", n);
    name = fileStem(message.date) + count + ".eml";
    struct stat info;
    if (::fstatat(parent->folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) break;
  }
  const std::string text = formatMessage(message);
  if (!kg::files::replaceAtomically(parent->folder.get(), name, text.data(), text.size())) {
    return Outcome::refused("Cannot write the message into " + dir + ": " +
                            kg::files::reason(errno) + ".");
  }
  return dir + "/" + name;
}

std::vector<StoredMessage> storedMessages() {
  std::vector<StoredMessage> messages;
  for (Folder folder : {Folder::Drafts, Folder::Sent}) {
    const std::string dir = folderPath(folder);
    auto names = NSFileManager::defaultManager().contentsOfDirectoryAtPath(dir);
    // A directory has no set order of its own; this puts the oldest first within each folder.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
      if (!name.ends_with(".eml")) continue;
      std::string path = dir + "/" + name;
      auto text = readStart(path);
      // A file that cannot be opened is left out, and the rest are still listed.
      if (!text) continue;
      messages.push_back({folder, path, readHeaders(*text)});
    }
  }
  return messages;
}

}  // namespace kg::mail
