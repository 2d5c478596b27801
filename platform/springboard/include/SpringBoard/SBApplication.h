/*
 * Abstract form of one application, which callers know by its identifier.
 */
#pragma once
#include <Foundation/NSObject.h>
#include <string>

class SBApplication : public NSObject {
 public:
  virtual std::string displayIdentifier() const = 0;
};
