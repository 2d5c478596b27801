// kgsim: makes, starts and drives a simulated device.
#include <KGControl/Arguments.h>
#include <KGControl/Verbs.h>
#include <KGDeviceFiles/DevicePath.h>

#include <cstdio>
#include <iostream>
#include <map>

#include "Commands.h"
#include "WindowKeys.h"

namespace {

// Every verb that kgsim does itself; the others go to the device.
using Handler = int (*)(kgsim::Context&, const kgsim::Args&);
// A verb whose table entry names the Kgsim handler must be listed here, since run() uses what it
// finds without a test. The map is built at the first call.
const std::map<std::string, Handler, std::less<>>& ownVerbs() {
  static const std::map<std::string, Handler, std::less<>> verbs{
      {"init", kgsim::initCommand},
      {"boot", kgsim::bootCommand},
      {"shutdown", kgsim::shutdownCommand},
      {"erase", kgsim::eraseCommand},
      {"clone", kgsim::cloneCommand},
      {"devices", kgsim::devicesCommand},
      {"record", kgsim::recordCommand},
      {"state", kgsim::stateCommand},
      {"log", kgsim::logCommand},
      {"plist", kgsim::plistCommand},
      {"install", kgsim::installAnyCommand},
      {"post", kgsim::postCommand},
      {"theme", kgsim::themeCommand},
      {"new", kgsim::newCommand},
      {"apps", kgsim::appsCommand},
      {"packages", kgsim::packagesCommand},
      {"remove", kgsim::removeCommand},
      {"radio", kgsim::radioCommand},
      {"location", kgsim::locationCommand},
      {"tilt", kgsim::tiltCommand},
      {"status-bar", kgsim::statusBarCommand},
      {"window", kgsim::openWindowCommand},
  };
  return verbs;
}

// Without words it prints the whole usage; otherwise only the first word counts. A verb marked
// Device is answered like an unknown one, just as run() does.
int help(const kgsim::Args::Words& words) {
  if (words.empty()) {
    std::cout << kg::control::usageText() << "\n" << kgsim::windowKeysText();
    return 0;
  }
  const kg::control::Verb* verb = kg::control::findVerb(words[0]);
  if (!verb || verb->handler == kg::control::Handler::Device) {
    throw kgsim::UsageError("kgsim does not know the verb `" + words[0] + "`; see `kgsim help`.");
  }
  std::cout << kg::control::verbHelp(*verb);
  return 0;
}

// `verb` is set once the words name one, so that its usage can be shown.
int run(kgsim::Context& context, kgsim::Args::Words& args, const kg::control::Verb*& verb) {
  // A global --root may stand before the verb (init also takes it after).
  if (!args.empty() && args[0] == "--root" && (args.size() < 2 || args[1].empty())) {
    throw kgsim::UsageError("--root needs a folder: `kgsim --root DIR VERB ...`.");
  }
  // Both words are taken out, so `--root DIR boot` goes on as `boot`. The path is made absolute at
  // once, so it no longer depends on the current folder.
  if (args.size() >= 2 && args[0] == "--root") {
    context.root = std::filesystem::absolute(args[1]);
    context.rootGiven = true;
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) {
    // No verb at all is a usage error: the text goes to standard error with status 2, while `kgsim
    // help` prints to standard output with 0.
    std::cerr << kg::control::usageText();
    return 2;
  }
  if (args[0] == "--version") {
    std::cout << "kgsim " << KG_VERSION << "\n";
    return 0;
  }
  if (args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    return help(kgsim::Args::Words(args.begin() + 1, args.end()));
  }
  std::string name = args[0];
  args.erase(args.begin());
  const kg::control::Verb* named = kg::control::findVerb(name);
  if (!named || named->handler == kg::control::Handler::Device) {
    throw kgsim::UsageError("kgsim does not know the verb `" + name + "`; see `kgsim help`.");
  }
  // Set only after the test, so an unknown verb is reported with no usage of its own.
  verb = named;
  if (name == "init") {
    // Takes the first --root that has a word after it and removes the pair before the arguments
    // are parsed: `init --root DIR X` leaves `X`. It replaces a folder given before the verb.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "--root") {
        context.root = std::filesystem::absolute(args[i + 1]);
        context.rootGiven = true;
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        break;
      }
    }
  }
  auto arguments = kg::control::parseArguments(*verb, args);
  if (!arguments) throw kgsim::UsageError(arguments.reason());
  // The default root is asked for only when none was given. The root must be set before the next
  // steps, which work on the chosen device.
  if (!context.rootGiven) context.root = kg::files::root();
  kg::files::setRoot(context.root);
  // Comes before every verb that gets this far, whether kgsim does it or the device; help,
  // --version and usage errors return earlier and leave the device alone.
  kgsim::finishInterruptedPackageWork(context);
  if (verb->handler != kg::control::Handler::Kgsim) {
    return kgsim::deviceCommand(context, *verb, *arguments);
  }
  return ownVerbs().find(name)->second(context, *arguments);
}

}  // namespace

int main(int argc, char** argv) {
  kgsim::Args::Words args(argv + 1, argv + argc);
  kgsim::Context context;
  // Lives outside the try block so that the handler below can show the usage of the verb that
  // run() had reached.
  const kg::control::Verb* verb = nullptr;
  try {
    return run(context, args, verb);
  } catch (const kgsim::UsageError& error) {
    // Usage errors have their own status and text; other exceptions end with one line and status
    // 1.
    return kgsim::reportUsageError(error, verb);
  } catch (const std::exception& error) {
    std::cerr << "kgsim: " << error.what() << "\n";
    return 1;
  }
}
