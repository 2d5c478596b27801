#pragma once
// What the current OneLook has found out, by root and path.
#include <KGDeviceFiles/FileIdentity.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace kg::detail {

struct LookedAt {
  // By root, a '\0', and the path below it; a file not found is looked for
  // again, as it is to be read anyway.
  std::unordered_map<std::string, FileIdentity> identities;
  std::unordered_set<std::string> rootsStillThere;
  void clear() {
    identities.clear();
    rootsStillThere.clear();
  }
};

// This thread's, while a look is open; nullptr otherwise.
LookedAt* lookedAt();

}  // namespace kg::detail
