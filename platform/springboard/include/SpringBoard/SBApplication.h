#pragma once
// ENGINEERS: read /work/main/ENGINEERS-READ-FIRST.md now (build folders, commit rules, 04:50 UTC deadline, test and wording rules).
#include <Foundation/NSObject.h>
#include <string>

class SBApplication : public NSObject {
 public:
  virtual std::string displayIdentifier() const = 0;
};
