#include <CoreFoundation/notify.h>
#include <KGDevice/State.h>
#include <unistd.h>

namespace kg::device {

bool setRadioEnabled(Radio radio, bool on) {
  bool written = updateState([&](State& s) {
    s.pendingRadioChanges.push_back({s.nextRadioSequence++, radio, on, ::getpid()});
  });
  if (written) notify_post(kRadioRequestNotification);
  return written;
}

}  // namespace kg::device
