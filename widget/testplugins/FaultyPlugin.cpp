// Plugin pages that fail in each way a plugin can take its host down: built
// once per fault, chosen by KG_FAULT.
#include <Foundation/NSObject.h>
#include <UIKit/UIView.h>

#include <cstdlib>
#include <stdexcept>

#ifndef KG_FAULT
#error "KG_FAULT names the fault: throw, crash, static_crash or endless_loop"
#endif
#define KG_FAULT_throw 1
#define KG_FAULT_crash 2
#define KG_FAULT_static_crash 3
#define KG_FAULT_endless_loop 4
#define KG_CONCAT_(a, b) a##b
#define KG_CONCAT(a, b) KG_CONCAT_(a, b)
#define KG_FAULT_KIND KG_CONCAT(KG_FAULT_, KG_FAULT)

namespace {

#if KG_FAULT_KIND == KG_FAULT_static_crash
[[maybe_unused]] const bool crashedOnLoad = (std::abort(), true);
#endif

volatile bool forever = true;

}  // namespace

class FaultyPlugin : public UIView {
 public:
  const char* className() const override { return "FaultyPlugin"; }

  bool initWithFrame(const CGRect& frame) override {
#if KG_FAULT_KIND == KG_FAULT_throw
    throw std::runtime_error("this plugin cannot start");
#elif KG_FAULT_KIND == KG_FAULT_crash
    std::abort();
#elif KG_FAULT_KIND == KG_FAULT_endless_loop
    while (forever) {
    }
#endif
    return UIView::initWithFrame(frame);
  }
};

KG_REGISTER_CLASS(FaultyPlugin);
