#include <CoreFoundation/notify.h>

#include "Commands.h"

namespace kgsim {

int postCommand(Context& context, const Args& args) {
  const std::string& name = args.text("NAME");
  requireMade(context);
  // SpringBoard posts it and answers once its own observers have run.
  if (sendIfListening(context, {"post", name})) return 0;
  if (runningLaunchd(context)) {
    sendToSpringBoard(context, {"post", name});
    return 0;
  }
  if (notify_post(name.c_str()) != NOTIFY_STATUS_OK) throw Failure("Cannot post " + name + ".");
  return 0;
}

}  // namespace kgsim
