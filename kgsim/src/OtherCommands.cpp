#include <CoreFoundation/notify.h>
#include <KGControl/ControlProtocol.h>
#include <KGDevice/Applications.h>
#include <KGFoundation/PlistFile.h>
#include <KGFoundation/SafeFile.h>
#include <Shared/Paths.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>

#include "Commands.h"

namespace kgsim {
namespace {

namespace fs = std::filesystem;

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
  if (type == "integer" || type == "int") {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end || errno) throw Failure("`" + text + "` is not an integer.");
    return plist::Value(static_cast<std::int64_t>(v));
  }
  if (type == "real" || type == "float") return plist::Value(parseNumber(text, "a real number"));
  if (type == "bool" || type == "boolean") {
    if (text == "true" || text == "yes" || text == "YES" || text == "1") return plist::Value(true);
    if (text == "false" || text == "no" || text == "NO" || text == "0") return plist::Value(false);
    throw Failure("`" + text + "` is not a boolean (true or false).");
  }
  if (type == "plist") {
    // Any value, arrays and dictionaries too, written as a property list.
    auto value = plist::parse(std::string_view(text));
    if (!value) throw Failure("`" + text + "` is not a property list.");
    return *value;
  }
  throw Failure("The type `" + type + "` is not one of string, integer, real, bool, plist.");
}

// Changes the dictionary of `file` under its lock, so that no concurrent
// writer of the system loses an update: a file that does not exist starts
// empty; one that is there but holds no dictionary is refused, not replaced.
void changeDictionary(const Context& context, const std::string& file,
                      const std::function<void(plist::Dictionary&)>& change) {
  bool written = plist::updateFile(file, [&](std::optional<plist::Value>& root) {
    std::error_code ec;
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
  if (!written) throw Failure("Cannot write " + file + ".");
}

// Copies `source` beside `devicePath` first and swaps it in whole, so that a
// copy that fails (a full disk) leaves the old folder as it was.
void installFolder(const Context& context, const fs::path& source, const std::string& devicePath) {
  std::string folder = devicePath.substr(0, devicePath.rfind('/'));
  std::string name = devicePath.substr(devicePath.rfind('/') + 1);
  std::string staging = folder + "/." + name + ".installing-" + std::to_string(::getpid());
  std::error_code ec;
  auto removeStaging = [&] { fs::remove_all(hostPath(context, staging), ec); };
  removeStaging();
  std::string error;
  if (!kg::device::makeFolders(folder) ||
      !kg::device::copyTree(source, context.root, staging, &error)) {
    removeStaging();
    throw Failure("Cannot copy " + source.string() +
                  " into the device: " + (error.empty() ? kg::device::reason(errno) : error) +
                  "; the installed bundle is unchanged.");
  }
  auto parent = kg::device::openParent(devicePath);
  std::string stagingName = staging.substr(staging.rfind('/') + 1);
  int at = parent ? parent->folder.get() : -1;
  bool swapped =
      at >= 0 && ::renameat2(at, stagingName.c_str(), at, name.c_str(), RENAME_EXCHANGE) == 0;
  if (!swapped && at >= 0 && errno == ENOENT) {
    swapped = ::renameat(at, stagingName.c_str(), at, name.c_str()) == 0;
  }
  if (!swapped) {
    int failure = errno;
    removeStaging();
    throw Failure("Cannot put " + devicePath + " in place: " + std::strerror(failure) + ".");
  }
  removeStaging();  // the old bundle, now under the staging name
}

}  // namespace

double parseNumber(const std::string& text, const std::string& what) {
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end || errno || !std::isfinite(v)) {
    throw Failure("`" + text + "` is not " + what + ".");
  }
  return v;
}

int plistCommand(Context& context, const Args& args) {
  const char* usage = "use `kgsim plist get|set|delete FILE KEY [TYPE VALUE]`.";
  if (args.size() < 3) throw Failure(std::string("Missing arguments; ") + usage);
  const std::string& action = args[0];
  const std::string& file = args[1];
  const std::string& key = args[2];
  if (action != "get" && action != "set" && action != "delete") {
    throw Failure("`kgsim plist` does not know `" + action + "`; " + usage);
  }
  requireMade(context);
  if (file.empty() || file[0] != '/') throw Failure("FILE must be a device path starting with /.");
  hostPath(context, file);
  if (action == "get" && args.size() == 3) {
    auto root = plist::readFile(file);
    if (!root) throw Failure("There is no readable property list at " + file + ".");
    const plist::Dictionary* dict = root->asDictionary();
    if (!dict) throw Failure("The property list at " + file + " is not a dictionary.");
    const plist::Value* value = plist::valueForKey(*dict, key);
    if (!value) throw Failure("The key " + key + " is not set in " + file + ".");
    std::cout << printable(*value);
    return 0;
  }
  if (action == "set" && args.size() == 5) {
    plist::Value value = parseTyped(args[3], args[4]);
    changeDictionary(context, file, [&](plist::Dictionary& dict) { dict[key] = value; });
    return 0;
  }
  if (action == "delete" && args.size() == 3) {
    changeDictionary(context, file, [&](plist::Dictionary& dict) {
      auto it = dict.find(key);
      if (it == dict.end()) throw Failure("The key " + key + " is not set in " + file + ".");
      dict.erase(it);
    });
    return 0;
  }
  throw Failure("Wrong arguments for `kgsim plist " + action + "`; " + usage);
}

int installCommand(Context& context, const Args& args) {
  if (args.size() != 1) throw Failure("Use `kgsim install BUNDLE` with one bundle folder.");
  requireMade(context);
  fs::path bundle = fs::absolute(args[0]);
  while (bundle.filename().empty() && bundle.has_parent_path() && bundle != bundle.root_path()) {
    bundle = bundle.parent_path();
  }
  std::error_code ec;
  if (!fs::is_directory(bundle, ec)) throw Failure(args[0] + " is not a folder.");
  if (!fs::exists(bundle / "Info.plist", ec))
    throw Failure(args[0] + " has no Info.plist, so it is no bundle.");
  std::string name = bundle.filename().string();
  if (!name.ends_with(".bundle")) name += ".bundle";
  std::string devicePath = kg::shared::pluginsFolder() + name;
  installFolder(context, bundle, devicePath);
  std::cout << devicePath << "\n";
  return 0;
}

int postCommand(Context& context, const Args& args) {
  if (args.size() != 1 || args[0].empty()) throw Failure("Use `kgsim post NAME` with one name.");
  requireMade(context);
  // SpringBoard posts it and answers once its own observers have run.
  if (sendIfListening(context, {"post", args[0]})) return 0;
  if (runningLaunchd(context)) {
    sendToSpringBoard(context, {"post", args[0]});
    return 0;
  }
  if (notify_post(args[0].c_str()) != NOTIFY_STATUS_OK) {
    throw Failure("Cannot post " + args[0] + ".");
  }
  return 0;
}

int appsCommand(Context& context, const Args& args) {
  if (!args.empty()) throw Failure("`kgsim apps` takes no arguments.");
  requireMade(context);
  for (const auto& app : kg::device::installedApplications()) {
    std::cout << app.identifier << "\t" << app.displayName << "\t" << app.version << "\t"
              << app.path << "\n";
  }
  return 0;
}

int deviceCommand(Context& context, const kg::control::Verb& verb, const Args& given) {
  const std::string name(verb.name);
  auto use = [&] {
    return Failure("Use `kgsim " + name + " " + std::string(verb.arguments) + "`.");
  };
  if (name == "mail" && !given.empty() && given[0] == "list") {
    return mailListCommand(context, given);
  }
  Args args = given;
  std::vector<std::string> target;
  if (verb.handler == kg::control::Handler::OnScreen) {
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i] != kg::control::kTargetOption) continue;
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        throw Failure("--target needs `springboard` or a bundle identifier.");
      }
      target = {args[i], args[i + 1]};
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      break;
    }
  }
  std::vector<std::string> words{name};
  auto arity = [&](size_t n) {
    if (args.size() != n) throw use();
  };
  if (name == "nc") {
    arity(1);
    if (args[0] != "open" && args[0] != "close") throw use();
    words.push_back(args[0]);
  } else if (name == "tap" || name == "drag") {
    arity(name == "tap" ? 2 : 4);
    for (const auto& a : args) {
      parseNumber(a, "a coordinate");
      words.push_back(a);
    }
  } else if (name == "touch") {
    arity(3);
    if (args[0] != "began" && args[0] != "moved" && args[0] != "ended") throw use();
    words.push_back(args[0]);
    for (size_t i = 1; i < 3; ++i) {
      parseNumber(args[i], "a coordinate");
      words.push_back(args[i]);
    }
  } else if (name == "rotate") {
    arity(1);
    if (args[0].size() != 1 || args[0][0] < '1' || args[0][0] > '4') {
      throw Failure("The orientation must be 1, 2, 3 or 4.");
    }
    words.push_back(args[0]);
  } else if (name == "dump") {
    if (args.size() > 1 || (args.size() == 1 && args[0] != "--text")) throw use();
    words.insert(words.end(), args.begin(), args.end());
  } else if (name == "advance") {
    arity(1);
    if (parseNumber(args[0], "a number of seconds") < 0) throw Failure("Time only moves forward.");
    words.push_back(args[0]);
  } else if (name == "snapshot") {
    std::string scale = "2";
    std::string file;
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--scale" && i + 1 < args.size()) {
        scale = args[++i];
        double value = parseNumber(scale, "a scale");
        if (value <= 0 || value > kg::sim::kMaxSnapshotScale) {
          throw Failure(kg::sim::kSnapshotScaleRange);
        }
      } else if (file.empty() && args[i] != "--scale") {
        file = args[i];
      } else {
        throw use();
      }
    }
    if (file.empty()) throw use();
    words.push_back(fs::absolute(file).string());
    words.push_back(scale);
  } else if (name == "launch" || name == "quit" || name == "open") {
    arity(1);
    if (args[0].empty()) throw use();
    words.push_back(args[0]);
  } else if (name == "type" || name == "tap-text" || name == "toggle" || name == "menu") {
    arity(1);
    words.push_back(args[0]);
  } else if (name == "tap-row" || name == "swipe-delete" || name == "move") {
    arity(name == "move" ? 4 : 2);
    for (const auto& a : args) {
      if (parseNumber(a, "a section or row number") < 0) throw use();
      words.push_back(a);
    }
  } else if (name == "press") {
    arity(3);
    parseNumber(args[0], "a coordinate");
    parseNumber(args[1], "a coordinate");
    if (parseNumber(args[2], "a number of seconds") < 0) throw use();
    words.insert(words.end(), args.begin(), args.end());
  } else if (name == "mail") {
    arity(1);
    if (args[0] != "send" && args[0] != "save" && args[0] != "cancel" && args[0] != "fail") {
      throw use();
    }
    words.push_back(args[0]);
  } else if (name == "key") {
    arity(1);
    if (args[0] != "return" && args[0] != "backspace" && args[0] != "tab") throw use();
    words.push_back(args[0]);
  } else {
    arity(0);
  }
  words.insert(words.end(), target.begin(), target.end());
  auto reply = sendToSpringBoard(context, words);
  std::cout << reply.body;
  return 0;
}

}  // namespace kgsim
