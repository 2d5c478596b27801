// kgsim: makes, starts and drives a simulated device.
#include <KGControl/Verbs.h>
#include <KGFoundation/DevicePath.h>

#include <cstdio>
#include <iostream>
#include <map>

#include "Commands.h"
#include "WindowKeys.h"

namespace {

// Every verb that kgsim does itself; the others go to the device.
using Handler = int (*)(kgsim::Context&, const kgsim::Args&);
const std::map<std::string, Handler, std::less<>>& ownVerbs() {
  static const std::map<std::string, Handler, std::less<>> verbs {
    {"init", kgsim::initCommand}, {"boot", kgsim::bootCommand},
        {"shutdown", kgsim::shutdownCommand}, {"state", kgsim::stateCommand},
        {"log", kgsim::logCommand}, {"plist", kgsim::plistCommand},
        {"install", kgsim::installAnyCommand}, {"post", kgsim::postCommand},
        {"apps", kgsim::appsCommand}, {"packages", kgsim::packagesCommand},
        {"remove", kgsim::removeCommand}, {"radio", kgsim::radioCommand},
        {"location", kgsim::locationCommand}, {"tilt", kgsim::tiltCommand},
#if KG_HAVE_WINDOW
        {"window", kgsim::windowCommand},
#endif
  };
  return verbs;
}

}  // namespace

int main(int argc, char** argv) {
  kgsim::Args args(argv + 1, argv + argc);
  kgsim::Context context;
  try {
    // A global --root may stand before the verb (init also takes it after).
    if (!args.empty() && args[0] == "--root" && (args.size() < 2 || args[1].empty())) {
      throw kgsim::Failure("--root needs a folder: `kgsim --root DIR VERB ...`.");
    }
    if (args.size() >= 2 && args[0] == "--root") {
      context.root = std::filesystem::absolute(args[1]);
      context.rootGiven = true;
      args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
      std::string usage = kg::control::usageText() + "\n" + kgsim::windowKeysText();
      std::fputs(usage.c_str(), args.empty() ? stderr : stdout);
      return args.empty() ? 2 : 0;
    }
    std::string verb = args[0];
    args.erase(args.begin());
    if (verb == "init") {
      for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--root") {
          context.root = std::filesystem::absolute(args[i + 1]);
          context.rootGiven = true;
          args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
          break;
        }
      }
    }
    if (!context.rootGiven) context.root = kg::device::root();
    kg::device::setRoot(context.root);

    const kg::control::Verb* known = kg::control::findVerb(verb);
    if (known && known->handler == kg::control::Handler::Kgsim) {
      auto it = ownVerbs().find(verb);
      if (it != ownVerbs().end()) return it->second(context, args);
      if (verb == "window")
        throw kgsim::Failure("This kgsim was built without SDL2, so it opens no window.");
    } else if (known && known->handler != kg::control::Handler::Device) {
      return kgsim::deviceCommand(context, *known, args);
    }
    throw kgsim::Failure("kgsim does not know the verb `" + verb + "`; see `kgsim help`.");
  } catch (const kgsim::Failure& failure) {
    std::cerr << "kgsim: " << failure.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "kgsim: " << error.what() << "\n";
    return 1;
  }
}
