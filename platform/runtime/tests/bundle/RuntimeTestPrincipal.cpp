// The test bundle's code: it announces its loading and its instances through
// the process's notification centre, which proves that the bundle and the
// program share one runtime.
#include <Foundation/NSNotificationCenter.h>
#include <Foundation/NSObject.h>

class RuntimeTestPrincipal : public NSObject {
 public:
  bool init() override {
    NSNotificationCenter::defaultCenter().postNotificationName("RuntimeTestPrincipal.init");
    return true;
  }
};

KG_REGISTER_CLASS(RuntimeTestPrincipal);

namespace {
[[maybe_unused]] const bool announced =
    (NSNotificationCenter::defaultCenter().postNotificationName("RuntimeTestBundle.loaded"), true);
}

extern "C" int kgRuntimeTestAnswer() {
  return 42;
}
