// kgsim: makes, starts and drives a simulated device.
#include <KGFoundation/DevicePath.h>

#include <cstdio>
#include <iostream>
#include <map>

#include "Commands.h"

namespace {

const char* kUsage =
    "usage: kgsim [--root DIR] VERB [ARGUMENTS]\n"
    "\n"
    "The device root is --root DIR, else $KG_DEVICE_ROOT, else\n"
    "$XDG_DATA_HOME/kestrelgate/device.\n"
    "\n"
    "  init [--root DIR] [--model ID] [--force]  make a device and install what is built\n"
    "  boot [--virtual-clock]                    start the device (launchd and SpringBoard)\n"
    "  shutdown                                  turn the device off\n"
    "  state [--json]                            show the profile and the live state\n"
    "  log [--follow]                            show the system log\n"
    "  nc open | nc close                        open or close Notification Center\n"
    "  tap X Y                                   touch a point of the Notification Center window\n"
    "  drag X1 Y1 X2 Y2                          drag from one point to another\n"
    "  rotate 1..4                               rotate the interface (1 portrait ... 4 "
    "landscape)\n"
    "  dump [--text]                             print the Notification Center window as JSON\n"
    "                                            (--text: what it shows, one thing a line)\n"
    "  snapshot FILE.png [--scale N]             save a picture of the Notification Center window\n"
    "  post NAME                                 post a Darwin notification\n"
    "  plist get FILE KEY                        print a key of a device property list\n"
    "  plist set FILE KEY TYPE VALUE             set a key (TYPE: string, integer, real, bool)\n"
    "  plist delete FILE KEY                     remove a key\n"
    "  install BUNDLE                            copy a plugin bundle into the Plugins folder\n"
    "  advance SECONDS                           move the virtual clock (boot --virtual-clock)\n";

}  // namespace

int main(int argc, char** argv) {
  kgsim::Args args(argv + 1, argv + argc);
  kgsim::Context context;
  try {
    // A global --root may stand before the verb (init also takes it after).
    if (args.size() >= 2 && args[0] == "--root") {
      context.root = std::filesystem::absolute(args[1]);
      context.rootGiven = true;
      args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
      std::fputs(kUsage, args.empty() ? stderr : stdout);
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

    using Handler = int (*)(kgsim::Context&, const kgsim::Args&);
    static const std::map<std::string, Handler> verbs{
        {"init", kgsim::initCommand},         {"boot", kgsim::bootCommand},
        {"shutdown", kgsim::shutdownCommand}, {"state", kgsim::stateCommand},
        {"log", kgsim::logCommand},           {"plist", kgsim::plistCommand},
        {"install", kgsim::installCommand},   {"post", kgsim::postCommand},
    };
    if (auto it = verbs.find(verb); it != verbs.end()) return it->second(context, args);
    for (const char* v : {"nc", "tap", "drag", "rotate", "dump", "snapshot", "advance"}) {
      if (verb == v) return kgsim::springBoardCommand(context, verb, args);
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
