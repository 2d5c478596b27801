/*
 * Carries out verbs that read and change property lists, install bundles, post notifications, list
 * applications or pass a request to SpringBoard. Apart from the forwarding, the commands first
 * require that the device has been made. Edits to a property list go through one helper that holds
 * the file's lock, and an install copies into a staging folder before it swaps the bundle in.
 * Errors leave as exceptions, UsageError for a badly written value and Failure for the rest, so a
 * command that returns gives 0.
 */
#include <CoreFoundation/notify.h>
#include <KGControl/ControlProtocol.h>
#include <KGDevice/Applications.h>
#include <KGFoundation/FailedWrites.h>
#include <KGFoundation/PlistFile.h>
#include <KGFoundation/SafeFile.h>
#include <Shared/Paths.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>

#include "../package/Transaction.h"
#include "Commands.h"

namespace kgsim {
namespace {

namespace fs = std::filesystem;

// Scalars print as a bare line, while arrays and dictionaries print as XML whatever format their
// file has. Fifteen digits show a real of 0.1 as 0.1, where seventeen would give
// 0.10000000000000001.
std::string printable(const plist::Value& value) {
  if (auto b = value.asBoolean()) return *b ? "true\n" : "false\n";
  if (auto r = value.asReal()) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g\n", *r);
    return buf;
  }
  if (value.isDictionary() || value.isArray()) {
    auto bytes = plist::serialize(value, plist::Format::XML);
    return std::string(bytes.begin(), bytes.end());
  }
  return plist::description(value) + "\n";
}

// Turns the words of `set` into a value of the type named. A type that is none of the four tested
// by name has its text parsed as a property list.
plist::Value parseTyped(const std::string& type, const std::string& text) {
  if (type == "string") return plist::Value(text);
  if (type == "integer") {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Three ways to fail: empty text, which leaves *end at zero and needs its own test; trailing
    // characters, as in `12a`; and a number out of range, such as 9223372036854775808.
    if (text.empty() || *end || errno) throw UsageError("`" + text + "` is not an integer.");
    return plist::Value(static_cast<std::int64_t>(v));
  }
  if (type == "real") {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // strtod also accepts `inf` and `nan`, which is why the result must be finite as well.
    if (text.empty() || *end || errno || !std::isfinite(v))
      throw UsageError("`" + text + "` is not a real number.");
    return plist::Value(v);
  }
  if (type == "bool") {
    if (text == "true" || text == "yes" || text == "YES" || text == "1") return plist::Value(true);
    if (text == "false" || text == "no" || text == "NO" || text == "0") return plist::Value(false);
    throw UsageError("`" + text + "` is not a boolean (true or false).");
  }
  // Any value, arrays and dictionaries too, written as a property list.
  auto value = plist::parse(std::string_view(text));
  if (!value) throw UsageError("`" + text + "` is not a property list.");
  return *value;
}

// Changes the dictionary of `file` under its lock, so that no concurrent
// writer of the system loses an update: a file that does not exist starts
// empty; one that is there but holds no dictionary is refused, not replaced.
void changeDictionary(const Context& context, const std::string& file,
                      const std::function<void(plist::Dictionary&)>& change) {
  // Has to exist before the update starts, so that it can supply the reason if a write fails.
  kg::FailedWritesWatch writes;
  bool written = plist::updateFile(file, [&](std::optional<plist::Value>& root) {
    std::error_code ec;
    // An empty root alone does not prove that the file is missing, so the path is checked too.
    // symlink_status does not follow links, so a link whose target is gone counts as present and
    // is not replaced.
    if (!root && !fs::exists(fs::symlink_status(hostPath(context, file), ec))) {
      root = plist::Value(plist::Dictionary{});
    }
    plist::Dictionary* dict = root ? root->asDictionary() : nullptr;
    if (!dict) {
      throw Failure("The file at " + file + " is not a property list with a dictionary; " +
                    "kgsim leaves it unchanged.");
    }
    change(*dict);
    return true;
  });
  if (!written) {
    auto failed = writes.first();
    throw Failure("Cannot write " + file + (failed ? ": " + failed->reason : "") + ".");
  }
}

// Where bundles are copied before they are swapped in: outside every folder
// the system scans, so a copy that a killed kgsim leaves is never taken for a
// plugin.
constexpr const char* kBundleStaging = "/private/var/tmp/kgsim-bundles";

// Removes what installs whose process is gone left in the staging folder.
void removeAbandonedCopies(const Context& context) {
  // Given to the iterator so that a staging folder that does not exist yet means no work, not an
  // exception.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(hostPath(context, kBundleStaging), ec)) {
    std::string name = entry.path().filename().string();
    // The pid follows the last dot: Clock.bundle.4321 gives 4321. A name that does not end in a
    // number gives 0 and is removed.
    pid_t pid = static_cast<pid_t>(std::atol(name.substr(name.rfind('.') + 1).c_str()));
    // Signal 0 tests for the process without disturbing it. An error other than ESRCH, such as
    // EPERM for another user's process, means it may still run, so its copy is kept. The pid must
    // be positive because kill treats 0 and negative values as process groups.
    if (pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
    fs::remove_all(entry.path(), ec);
  }
}

// Copies `source` into the staging folder first and swaps it in whole, so
// that a copy that fails (a full disk) leaves the old folder as it was.
void installFolder(const Context& context, const fs::path& source, const std::string& devicePath) {
  std::string folder = devicePath.substr(0, devicePath.rfind('/'));
  std::string name = devicePath.substr(devicePath.rfind('/') + 1);
  removeAbandonedCopies(context);
  // The pid keeps two installs of the same bundle apart and lets removeAbandonedCopies see whose
  // copy this is.
  std::string staging = std::string(kBundleStaging) + "/" + name + "." + std::to_string(::getpid());
  std::error_code ec;
  auto removeStaging = [&] { fs::remove_all(hostPath(context, staging), ec); };
  // A killed install may have had this same pid. removeAbandonedCopies keeps such a leftover,
  // since the pid is now alive, so it is cleared here.
  removeStaging();
  std::string error;
  if (!kg::device::makeFolders(folder) || !kg::device::makeFolders(kBundleStaging) ||
      !kg::device::copyTree(source, context.root, staging, &error)) {
    removeStaging();
    throw Failure("Cannot copy " + source.string() +
                  " into the device: " + (error.empty() ? kg::device::reason(errno) : error) +
                  "; the installed bundle is unchanged.");
  }
  kgsim::package::stopIfAsked("bundle-copied");
  auto parent = kg::device::openParent(devicePath);
  auto stagingParent = kg::device::openParent(staging);
  int at = parent ? parent->folder.get() : -1;
  int from = stagingParent ? stagingParent->folder.get() : -1;
  const char* stagingName = stagingParent ? stagingParent->name.c_str() : "";
  // The exchange is a single step, so the device path holds either the old bundle or the new one,
  // never a mixture. Both folders must be on the same file system.
  bool swapped = at >= 0 && from >= 0 &&
                 ::renameat2(from, stagingName, at, name.c_str(), RENAME_EXCHANGE) == 0;
  // An exchange needs both names to exist. ENOENT is what a first install gives, and a plain
  // rename is enough then.
  if (!swapped && at >= 0 && from >= 0 && errno == ENOENT) {
    swapped = ::renameat(from, stagingName, at, name.c_str()) == 0;
  }
  if (!swapped) {
    // Saved first, because the removal can change errno.
    int failure = errno;
    removeStaging();
    throw Failure("Cannot put " + devicePath + " in place: " + std::strerror(failure) + ".");
  }
  removeStaging();  // the old bundle, now under the staging name
}

}  // namespace

// With `get` it prints the whole list or one key, with `set` it stores a value, and otherwise it
// removes a key.
int plistCommand(Context& context, const Args& args) {
  const std::string& file = args.text("FILE");
  const std::string& key = args.text("KEY");
  requireMade(context);
  hostPath(context, file);
  if (args.has("get")) {
    auto root = plist::readFile(file);
    if (!root) throw Failure("There is no readable property list at " + file + ".");
    if (!args.has("KEY")) {
      std::cout << printable(*root);
      return 0;
    }
    const plist::Dictionary* dict = root->asDictionary();
    if (!dict) throw Failure("The property list at " + file + " is not a dictionary.");
    const plist::Value* value = plist::valueForKey(*dict, key);
    if (!value) throw Failure("The key " + key + " is not set in " + file + ".");
    std::cout << printable(*value);
    return 0;
  }
  if (args.has("set")) {
    // Parsed before the file is locked, so a badly written value is refused without opening the
    // file.
    plist::Value value = parseTyped(args.text("TYPE"), args.text("VALUE"));
    changeDictionary(context, file, [&](plist::Dictionary& dict) { dict[key] = value; });
    return 0;
  }
  changeDictionary(context, file, [&](plist::Dictionary& dict) {
    auto it = dict.find(key);
    // Thrown from inside the update, before it reports a change. A missing file starts as an empty
    // dictionary and so ends here too.
    if (it == dict.end()) throw Failure("The key " + key + " is not set in " + file + ".");
    dict.erase(it);
  });
  return 0;
}

// Returns the bundle's path on the device, not on the host.
std::string installBundle(Context& context, const std::string& given) {
  requireMade(context);
  fs::path bundle = fs::absolute(given);
  // A trailing slash leaves the last component empty, and the bundle's name is taken from it:
  // /tmp/Clock/ becomes /tmp/Clock. The root is excluded so that the loop ends.
  while (bundle.filename().empty() && bundle.has_parent_path() && bundle != bundle.root_path()) {
    bundle = bundle.parent_path();
  }
  std::error_code ec;
  if (!fs::is_directory(bundle, ec))
    throw Failure(given + " is neither a bundle folder nor a package file.");
  if (!fs::exists(bundle / "Info.plist", ec))
    throw Failure(given + " has no Info.plist, so it is no bundle.");
  std::string name = bundle.filename().string();
  // A folder called Clock is installed as Clock.bundle; a name that already has the ending is
  // kept.
  if (!name.ends_with(".bundle")) name += ".bundle";
  std::string devicePath = kg::shared::pluginsFolder() + name;
  installFolder(context, bundle, devicePath);
  return devicePath;
}

int installCommand(Context& context, const Args& args) {
  std::cout << installBundle(context, args.text(kInstallPath)) << "\n";
  return 0;
}

int postCommand(Context& context, const Args& args) {
  const std::string& name = args.text("NAME");
  requireMade(context);
  // SpringBoard posts it and answers once its own observers have run.
  if (sendIfListening(context, {"post", name})) return 0;
  // Nobody listened, yet launchd runs, so the post still goes through SpringBoard. It is posted
  // directly only when the device is off.
  if (runningLaunchd(context)) {
    sendToSpringBoard(context, {"post", name});
    return 0;
  }
  if (notify_post(name.c_str()) != NOTIFY_STATUS_OK) throw Failure("Cannot post " + name + ".");
  return 0;
}

// Lists the installed applications. With none, the text form prints nothing, while the JSON form
// still writes an empty array.
int appsCommand(Context& context, const Args& args) {
  requireMade(context);
  if (args.has("--json")) {
    kg::json::Value::Array list;
    for (const auto& app : kg::device::installedApplications()) {
      list.push_back(kg::json::Value::Object{{"identifier", app.identifier},
                                             {"displayName", app.displayName},
                                             {"version", app.version},
                                             {"path", app.path}});
    }
    std::cout << kg::json::write(list, 1) << "\n";
    return 0;
  }
  for (const auto& app : kg::device::installedApplications()) {
    std::cout << app.identifier << "\t" << app.displayName << "\t" << app.version << "\t"
              << app.path << "\n";
  }
  return 0;
}

// Answers `mail list` from the stored messages, which needs no SpringBoard; other requests are
// sent there and the reply's body is printed unchanged.
int deviceCommand(Context& context, const kg::control::Verb& verb, const Args& given) {
  if (verb.name == "mail" && given.has("list")) return mailListCommand(context, given);
  // Host paths are read by another process, in another folder.
  Args args = given;
  for (const auto& name : std::vector<std::string>(args.files())) {
    args.set(name, fs::absolute(args.text(name)).string());
  }
  // Built after the paths are made absolute, so the words carry the new paths. The verb's name
  // goes first.
  std::vector<std::string> words{std::string(verb.name)};
  words.insert(words.end(), args.words().begin(), args.words().end());
  auto reply = sendToSpringBoard(context, words);
  std::cout << reply.body;
  return 0;
}

}  // namespace kgsim
