// radiod: the device's radio owner and torch keeper, started and kept running by launchd.
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/RadioOwner.h>
#include <KGDevice/TorchKeeper.h>

int main() {
  kg::setProcessName("radiod");
  kg::device::RadioOwner owner;
  kg::device::TorchKeeper torch;
  NSRunLoop::mainRunLoop().run();
  return 0;
}
