// One function that two test bundles each carry in a version of their own
// (KG_OWN_COPY names the version), as every plugin carries its own copy of
// the device library.
#include "OwnCopy.h"

const char* kgOwnCopy() {
  return KG_OWN_COPY;
}
