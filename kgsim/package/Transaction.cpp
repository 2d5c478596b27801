/*
 * Applies a list of steps through numbered names in a staging folder: step 3 takes its new content
 * from new-3 and leaves what it replaced in old-3. The journal holds what the change is and its
 * state, which goes from "staging" to "placing" to "placed" and tells recoverTransaction whether
 * to drop, roll back or finish. The plan file keeps the steps for a later process. A caller
 * constructs a Transaction, stages each Place step and the database, then calls commit().
 * recoverTransaction has to run before that, as the constructor clears the staging folder and
 * overwrites the journal.
 */
#include "Transaction.h"

#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/SafeFile.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "DeviceFiles.h"
#include "PackageDatabase.h"
#include "PackageError.h"

namespace kgsim::package {

namespace fs = std::filesystem;
using kg::files::UniqueFd;

namespace {

constexpr const char* kJournal = "/private/var/lib/dpkg/kgsim-transaction";
constexpr const char* kStaging = "/private/var/lib/dpkg/kgsim-staging";
// Indexed by Step::Kind, so the letters must keep the enum's order; parsePlan turns a letter's
// position back into the kind.
constexpr std::string_view kKinds = "DPTR";

std::string newName(size_t step) {
  return "new-" + std::to_string(step);
}
std::string oldName(size_t step) {
  return "old-" + std::to_string(step);
}

// The first newline ends `what` when the journal is read back, so `what` must not contain one.
void setJournal(const fs::path& root, const std::string& what, const char* state) {
  writeDeviceFile(root, kJournal, what + "\n" + state + "\n");
}

void removeStaging(const fs::path& root) {
  std::error_code ec;
  if (auto host = kg::files::hostPath(root, kStaging)) fs::remove_all(*host, ec);
}

// The staging folder goes before the record, so a kill between the two still leaves a record for
// recoverTransaction to clear.
void endJournal(const fs::path& root) {
  removeStaging(root);
  if (auto parent = kg::files::openParent(root, kJournal)) {
    ::unlinkat(parent->folder.get(), parent->name.c_str(), 0);
  }
}

UniqueFd openFolder(const fs::path& root, const char* devicePath) {
  return UniqueFd(
      kg::files::openFile(root, devicePath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Not following links makes a dangling symbolic link count as present, so it is moved aside like a
// file.
bool present(int folder, const std::string& name) {
  struct stat info;
  return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string planText(const std::string& what, const std::vector<Step>& steps) {
  std::string text = what + "\n";
  for (const Step& step : steps) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(step.mode & 07777));
    text += kKinds[static_cast<int>(step.kind)];
    text += std::string(" ") + mode + " " + step.path + "\n";
  }
  return text;
}

// A step must come back at the index it had when written, because the staged names new-N and old-N
// are built from it.
std::vector<Step> parsePlan(std::string_view text, std::string& what) {
  std::vector<Step> steps;
  bool first = true;
  while (!text.empty()) {
    std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(text.size(), line.size() + 1));
    if (first) {
      what = line;
      first = false;
      continue;
    }
    // The shortest line, "P 0000 /", has 8 characters: the letter at 0, the mode at 2 to 5 and the
    // path from 7.
    if (line.size() < 8) continue;
    size_t kind = kKinds.find(line[0]);
    if (kind == std::string_view::npos) continue;
    steps.push_back(
        {static_cast<Step::Kind>(kind), std::string(line.substr(7)),
         static_cast<mode_t>(std::strtoul(std::string(line.substr(2, 4)).c_str(), nullptr, 8))});
  }
  return steps;
}

// The package a transaction is about: the third word of what it is
// ("install of NAME VERSION", "removal of NAME").
std::string packageOf(const std::string& what) {
  // In "install of foo 1.0" the spaces are at 7 and 10, so the name starts at 11 and ends before
  // the space at 14. In "removal of foo" no space follows, and the name runs to the end.
  size_t start = what.find(' ', what.find(' ') + 1) + 1;
  return what.substr(start, what.find(' ', start) - start);
}

// Puts back, newest first, what the steps changed; each step is undone only
// as far as it went, so this holds after a kill at any moment.
void rollBack(const fs::path& root, int staging, const std::vector<Step>& steps) {
  // Later steps may have put things into folders that earlier steps made, so going backwards
  // empties a folder before its own step tries to remove it.
  for (size_t i = steps.size(); i-- > 0;) {
    const Step& step = steps[i];
    auto parent = kg::files::openParent(root, step.path);
    if (!parent) continue;
    int folder = parent->folder.get();
    const char* name = parent->name.c_str();
    switch (step.kind) {
      case Step::Kind::Place:
        // Moving new-N out of staging is the last act of a Place step. While it is still there,
        // the path holds either nothing or the original, which must not be deleted.
        if (!present(staging, newName(i))) ::unlinkat(folder, name, 0);
        [[fallthrough]];
      case Step::Kind::Take:
        if (present(staging, oldName(i))) ::renameat(staging, oldName(i).c_str(), folder, name);
        break;
      // AT_REMOVEDIR fails on a folder that is not empty, so one that holds anything else stays.
      case Step::Kind::MakeFolder:
        ::unlinkat(folder, name, AT_REMOVEDIR);
        break;
      // commit() leaves these folders to finish(), so there is nothing to undo.
      case Step::Kind::DropFolder:
        break;
    }
  }
  endJournal(root);
}

// Everything after the change is marked made; each part may run again.
void finish(const fs::path& root, int staging, const std::string& what,
            const std::vector<Step>& steps) {
  UniqueFd info = openFolder(root, kInfoFolder);
  UniqueFd database = openFolder(root, kDatabaseFolder);
  // Throwing here leaves the journal at "placed", so the next recoverTransaction tries again.
  if (!info || !database) throw PackageError("cannot open the device's package database");
  std::string list = packageOf(what) + ".list";
  // The staged name is gone once its part is done, so a second run passes over it. With neither
  // name present, the list has already been dealt with.
  if (present(staging, "list")) {
    ::renameat(staging, "list", info.get(), list.c_str());
  } else if (present(staging, "list-gone")) {
    ::unlinkat(info.get(), list.c_str(), 0);
    ::unlinkat(staging, "list-gone", 0);
  }
  stopIfAsked("database");
  if (present(staging, "status")) ::renameat(staging, "status", database.get(), "status");
  // Only empty folders go, and in the order of the steps, so a nested folder has to be listed
  // before its parent.
  for (const Step& step : steps) {
    if (step.kind != Step::Kind::DropFolder) continue;
    if (auto parent = kg::files::openParent(root, step.path)) {
      ::unlinkat(parent->folder.get(), parent->name.c_str(), AT_REMOVEDIR);
    }
  }
  endJournal(root);
}

void writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes is reported as a full disk; retrying it could loop forever.
    if (n <= 0) throw std::system_error(n < 0 ? errno : ENOSPC, std::generic_category());
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

void stopIfAsked(const char* point, size_t count) {
  // The environment is read once, at the first call; later changes to it have no effect.
  static const std::string asked = [] {
    const char* value = std::getenv("KG_PACKAGE_STOP_AT");
    return std::string(value ? value : "");
  }();
  if (asked.empty()) return;
  std::string here = std::string(point) + (count ? ":" + std::to_string(count) : "");
  // SIGKILL runs no destructors, so the journal and staging folder stay behind as after a real
  // kill.
  if (asked == here) ::kill(::getpid(), SIGKILL);
}

Transaction::Transaction(const fs::path& root, const std::string& what, std::vector<Step> steps)
    : root_(root), what_(what), steps_(std::move(steps)) {
  if (!kg::files::makeFolders(root_, kInfoFolder)) {
    throw PackageError("cannot make the package database's folder: " + kg::files::reason(errno));
  }
  // Leftovers must go before staging starts, as an old new-N would make the exclusive create in
  // stageFile fail.
  removeStaging(root_);
  setJournal(root_, what, "staging");
  stopIfAsked("journal");
  UniqueFd staging;
  if (kg::files::makeFolders(root_, kStaging)) staging = openFolder(root_, kStaging);
  std::string plan = planText(what, steps_);
  if (!staging ||
      !kg::files::replaceAtomically(staging.get(), "plan", plan.data(), plan.size(), 0644, false)) {
    // errno is saved first, since the cleanup may change it. The cleanup is done by hand because a
    // constructor that throws gets no destructor call.
    int failure = errno;
    endJournal(root_);
    throw PackageError("cannot stage the change: " + kg::files::reason(failure));
  }
  // From here the destructor closes the descriptor.
  staging_ = staging.release();
}

Transaction::~Transaction() {
  // Nothing is in place before commit(), which undoes its own failures.
  if (!done_) endJournal(root_);
  ::close(staging_);
}

void Transaction::stageFile(size_t step, mode_t mode, const ReadData& read) {
  // O_EXCL lets each step be staged only once.
  UniqueFd fd(::openat(staging_, newName(step).c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  try {
    if (!fd) throw std::system_error(errno, std::generic_category());
    char buffer[65536];
    while (size_t n = read(buffer, sizeof buffer)) writeAll(fd.get(), buffer, n);
    // Set after the writing, because writing can clear set-user-ID bits, and by fchmod because the
    // umask would cut the mode given to openat.
    if (::fchmod(fd.get(), mode) != 0) throw std::system_error(errno, std::generic_category());
  } catch (const std::system_error& error) {
    throw PackageError("cannot write " + steps_[step].path + ": " +
                       kg::files::reason(error.code().value()));
  }
  stopIfAsked("staging", ++staged_);
}

void Transaction::stageLink(size_t step, const std::string& target) {
  if (::symlinkat(target.c_str(), staging_, newName(step).c_str()) != 0) {
    throw PackageError("cannot write " + steps_[step].path + ": " + kg::files::reason(errno));
  }
  stopIfAsked("staging", ++staged_);
}

// Has to be called before commit(), since finish() takes the database's new content from these
// staged names.
void Transaction::stageDatabase(const std::string& status, const std::optional<std::string>& list) {
  bool ok =
      kg::files::replaceAtomically(staging_, "status", status.data(), status.size(), 0644, false);
  if (list) {
    ok = ok &&
         kg::files::replaceAtomically(staging_, "list", list->data(), list->size(), 0644, false);
  } else {
    // The empty marker tells finish() to delete the package's list; a missing "list" alone could
    // also mean that it was already moved.
    ok = ok && kg::files::replaceAtomically(staging_, "list-gone", "", 0, 0644, false);
  }
  if (!ok) throw PackageError("cannot stage the package database: " + kg::files::reason(errno));
}

void Transaction::commit() {
  setJournal(root_, what_, "placing");
  for (size_t i = 0; i < steps_.size(); ++i) {
    const Step& step = steps_[i];
    // A folder may still be in use by a rollback, so it is removed only after the change is marked
    // placed.
    if (step.kind == Step::Kind::DropFolder) continue;
    auto parent = kg::files::openParent(root_, step.path);
    bool ok = static_cast<bool>(parent);
    if (ok) {
      int folder = parent->folder.get();
      const char* name = parent->name.c_str();
      switch (step.kind) {
        case Step::Kind::MakeFolder:
          ok = ::mkdirat(folder, name, step.mode) == 0;
          break;
        case Step::Kind::Place:
          // Two renames, not one that overwrites, so that the replaced file survives as old-N.
          // renameat works only within one file system, so staging must share it with the
          // destination.
          if (present(folder, name))
            ok = ::renameat(folder, name, staging_, oldName(i).c_str()) == 0;
          ok = ok && ::renameat(staging_, newName(i).c_str(), folder, name) == 0;
          break;
        case Step::Kind::Take:
          // A file that is already gone counts as taken.
          ok =
              !present(folder, name) || ::renameat(folder, name, staging_, oldName(i).c_str()) == 0;
          break;
        case Step::Kind::DropFolder:
          break;
      }
    }
    if (!ok) {
      // Saved before rollBack makes calls of its own. done_ keeps the destructor from ending the
      // journal a second time.
      int failure = errno;
      done_ = true;
      rollBack(root_, staging_, steps_);
      throw PackageError("cannot put " + step.path + " in place: " + kg::files::reason(failure));
    }
    stopIfAsked("placing", i + 1);
  }
  setJournal(root_, what_, "placed");
  // Set before finish(), so that if it throws, the destructor leaves the journal and staging for
  // recoverTransaction.
  done_ = true;
  stopIfAsked("placed");
  finish(root_, staging_, what_, steps_);
}

std::optional<std::string> recoverTransaction(const fs::path& root) {
  auto journal = readDeviceFile(root, kJournal);
  if (!journal) {
    removeStaging(root);
    return std::nullopt;
  }
  std::string what = journal->substr(0, journal->find('\n'));
  std::string state = journal->substr(what.size() + 1);
  UniqueFd staging = openFolder(root, kStaging);
  std::string plannedWhat;
  std::vector<Step> steps;
  // Without a staging folder or a plan the list of steps stays empty.
  if (staging) {
    if (auto plan = readDeviceFile(root, std::string(kStaging) + "/plan")) {
      steps = parsePlan(*plan, plannedWhat);
    }
  }
  if (state == "placed\n" && staging) {
    finish(root, staging.get(), what, steps);
    return "The interrupted " + what + " was completed: the device is as after it.";
  }
  // Only "placing" can have moved files on the device; in "staging" all the new content is still
  // in the staging folder.
  if (state == "placing\n" && staging) {
    rollBack(root, staging.get(), steps);
  } else {
    endJournal(root);  // nothing was in place yet
  }
  return "The interrupted " + what + " was undone: the device is as before it.";
}

}  // namespace kgsim::package
