/*
 * Abstract Wi-Fi switch with the current network's name, reached through the shared instance that
 * the class object hands out.
 */
#pragma once
#include <Foundation/NSObject.h>
#include <string>

class SBWiFiManager : public NSObject {
 public:
  virtual bool wiFiEnabled() = 0;
  virtual void setWiFiEnabled(bool on) = 0;
  virtual std::string currentNetworkName() = 0;
};

class SBWiFiManagerClass : public NSClass {
 public:
  using NSClass::NSClass;
  virtual std::shared_ptr<SBWiFiManager> sharedInstance() const = 0;
};
