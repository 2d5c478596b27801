// Kept apart from the copy itself so that the call goes through the dynamic
// linker, as a call into another source's code does in a plugin.
#include "OwnCopy.h"

extern "C" const char* kgAskOwnCopy() {
  return kgOwnCopy();
}
