/*
 * Reads, sets or removes values in a property list of the device. Reading prints the whole root or
 * the value of one key. Setting and removing share one helper, which runs a callback on the root
 * dictionary inside a locked update. The text of a new value is parsed before that update starts,
 * so a malformed value is refused without touching the file.
 */
#include <KGDeviceFiles/FailedWrites.h>
#include <KGDeviceFiles/PlistFile.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>

#include "Commands.h"

namespace kgsim {
namespace {

namespace fs = std::filesystem;

// Renders a value for the terminal by its type. Fifteen significant digits print 0.1 as 0.1, where
// seventeen would show 0.10000000000000001. Arrays and dictionaries come out as XML, to which no
// newline is added.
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

plist::Value parseTyped(const std::string& type, const std::string& text) {
  if (type == "string") return plist::Value(text);
  if (type == "integer") {
    char* end = nullptr;
    // strtoll reports overflow only through errno and does not clear it on success, so an old
    // error would reject a good number. For 12x the end pointer stops at the x. Empty text needs
    // its own test because there the end pointer already rests on the terminator.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end || errno) throw UsageError("`" + text + "` is not an integer.");
    return plist::Value(static_cast<std::int64_t>(v));
  }
  if (type == "real") {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // strtod accepts inf and nan without an error, hence the extra test for a finite value.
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
  // Must exist before the update starts, since its first recorded failure supplies the reason
  // given below.
  kg::FailedWritesWatch writes;
  bool written = plist::updateFile(file, [&](std::optional<plist::Value>& root) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link counts as a file that is
    // there and is refused rather than started empty.
    if (!root && !fs::exists(fs::symlink_status(hostPath(context, file), ec))) {
      root = plist::Value(plist::Dictionary{});
    }
    // The pointer leads into root, so the callback edits in place the value that updateFile holds.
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

}  // namespace

int plistCommand(Context& context, const Args& args) {
  const std::string& file = args.text("FILE");
  const std::string& key = args.text("KEY");
  requireMade(context);
  hostPath(context, file);
  if (args.has("get")) {
    auto root = plist::readFile(file);
    if (!root) throw Failure("There is no readable property list at " + file + ".");
    // Without a key a root of any type is printed; with one the root has to be a dictionary.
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
    plist::Value value = parseTyped(args.text("TYPE"), args.text("VALUE"));
    changeDictionary(context, file, [&](plist::Dictionary& dict) { dict[key] = value; });
    return 0;
  }
  changeDictionary(context, file, [&](plist::Dictionary& dict) {
    auto it = dict.find(key);
    // Removing an absent key is an error. The throw leaves the callback before it can return true.
    if (it == dict.end()) throw Failure("The key " + key + " is not set in " + file + ".");
    dict.erase(it);
  });
  return 0;
}

}  // namespace kgsim
