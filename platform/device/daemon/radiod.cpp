// radiod: the device's radio owner, started and kept running by launchd.
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/RadioOwner.h>

int main() {
  kg::setProcessName("radiod");
  kg::device::RadioOwner owner;
  NSRunLoop::mainRunLoop().run();
  return 0;
}
