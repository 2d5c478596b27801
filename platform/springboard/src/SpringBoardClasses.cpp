/*
 * Implements the SpringBoard classes that extensions look up by name, each as a pair: an instance
 * class that does the work and a class object that creates or shares instances. User-interface
 * calls travel through the stored hooks to whoever registered them, while the radio and build
 * queries go straight to the device's state and profile. Known applications are read from the file
 * system on demand and not kept.
 */
#include "SpringBoardClasses.h"

#include <Foundation/NSFileManager.h>
#include <Foundation/NSLog.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGDeviceFiles/PlistFile.h>
#include <SpringBoard/SBApplicationController.h>
#include <SpringBoard/SBPlatformController.h>
#include <SpringBoard/SBTelephonyManager.h>
#include <SpringBoard/SBUIController.h>
#include <SpringBoard/SBWiFiManager.h>

#include <algorithm>

namespace kg::springboard {
namespace {

using kg::device::Radio;

// Shared by every UIController, also one made by createInstance. A hook may be empty, so test it
// before the call.
SpringBoardHooks hooks;

// Carries just the identifier: making one neither starts the program nor tells whether it runs.
class Application : public SBApplication {
 public:
  explicit Application(std::string identifier) : identifier_(std::move(identifier)) {}
  std::string displayIdentifier() const override { return identifier_; }

 private:
  std::string identifier_;
};

class UIController : public SBUIController {
 public:
  // The source is only logged; every value locks the same way.
  void lockFromSource(int source) override {
    NSLog("Locking the device (source %d)", source);
    if (hooks.lock) hooks.lock();
  }
  // A null application is ignored, so the result of a failed applicationWithDisplayIdentifier can
  // be passed straight in. Notification Center is closed before the launch is tried, and so stays
  // closed even when the launch is refused.
  void activateApplicationFromSwitcher(const std::shared_ptr<SBApplication>& application) override {
    if (!application) return;
    std::string identifier = application->displayIdentifier();
    NSLog("Activating %@", identifier);
    if (hooks.closeNotificationCenter) hooks.closeNotificationCenter();
    if (hooks.activateApplication) hooks.activateApplication(identifier);
  }
};

class ApplicationController : public SBApplicationController {
 public:
  // Reads the folder again on each call, so a program installed meanwhile is found without a
  // restart. Each hit is a new object: compare applications by displayIdentifier, not by pointer.
  // Null means the identifier is not known.
  std::shared_ptr<SBApplication> applicationWithDisplayIdentifier(
      const std::string& identifier) override {
    auto known = knownApplicationIdentifiers();
    if (std::find(known.begin(), known.end(), identifier) == known.end()) return nullptr;
    return std::make_shared<Application>(identifier);
  }
};

class TelephonyManager : public SBTelephonyManager {
 public:
  bool isInAirplaneMode() override { return kg::device::radioEnabled(Radio::AirplaneMode); }
  void setIsInAirplaneMode(bool on) override {
    kg::device::setRadioEnabled(Radio::AirplaneMode, on);
  }
};

class WiFiManager : public SBWiFiManager {
 public:
  bool wiFiEnabled() override { return kg::device::radioEnabled(Radio::WiFi); }
  void setWiFiEnabled(bool on) override { kg::device::setRadioEnabled(Radio::WiFi, on); }
  // The joined network: none while WiFi is off.
  std::string currentNetworkName() override {
    return wiFiEnabled() ? kg::device::currentProfile().wifiNetworkName : "";
  }
};

class PlatformController : public SBPlatformController {
 public:
  std::string systemBuildVersion() override { return kg::device::currentProfile().buildVersion; }
};

// One shared instance per class for the life of the process.
template <class T>
std::shared_ptr<T> shared() {
  // Each T gets a static of its own, built on the first call and not before.
  static std::shared_ptr<T> instance = kg::plainInit<T>();
  return instance;
}

class UIControllerClass : public SBUIControllerClass {
 public:
  using SBUIControllerClass::SBUIControllerClass;
  // Gives a fresh object, distinct from the shared one, though both reach the same hooks.
  id createInstance() const override { return kg::plainInit<UIController>(); }
  std::shared_ptr<SBUIController> sharedInstance() const override { return shared<UIController>(); }
};

class ApplicationControllerClass : public SBApplicationControllerClass {
 public:
  using SBApplicationControllerClass::SBApplicationControllerClass;
  id createInstance() const override { return kg::plainInit<ApplicationController>(); }
  std::shared_ptr<SBApplicationController> sharedInstance() const override {
    return shared<ApplicationController>();
  }
};

class TelephonyManagerClass : public SBTelephonyManagerClass {
 public:
  using SBTelephonyManagerClass::SBTelephonyManagerClass;
  id createInstance() const override { return kg::plainInit<TelephonyManager>(); }
  std::shared_ptr<SBTelephonyManager> sharedTelephonyManagerCreatingIfNecessary(
      bool create) const override {
    // Kept apart from shared() because this one must be able to answer null: with `create` false,
    // nothing exists until some earlier call passed true. After that the flag makes no difference.
    static std::shared_ptr<TelephonyManager> instance;
    if (!instance && create) instance = kg::plainInit<TelephonyManager>();
    return instance;
  }
};

class WiFiManagerClass : public SBWiFiManagerClass {
 public:
  using SBWiFiManagerClass::SBWiFiManagerClass;
  id createInstance() const override { return kg::plainInit<WiFiManager>(); }
  std::shared_ptr<SBWiFiManager> sharedInstance() const override { return shared<WiFiManager>(); }
};

class PlatformControllerClass : public SBPlatformControllerClass {
 public:
  using SBPlatformControllerClass::SBPlatformControllerClass;
  id createInstance() const override { return kg::plainInit<PlatformController>(); }
  std::shared_ptr<SBPlatformController> sharedInstance() const override {
    return shared<PlatformController>();
  }
};

}  // namespace

std::vector<std::string> knownApplicationIdentifiers() {
  // The camera is known even when no folder of "/Applications" carries its identifier. Being known
  // is not being installed: a launch checks that separately through Programs::installed.
  std::vector<std::string> identifiers{"com.apple.camera"};
  auto& fm = NSFileManager::defaultManager();
  for (const auto& name : fm.contentsOfDirectoryAtPath("/Applications")) {
    if (!name.ends_with(".app")) continue;
    auto info = plist::readDictionary("/Applications/" + name + "/Info.plist");
    auto identifier = plist::stringForKey(info, "CFBundleIdentifier");
    // Bundles without a usable identifier are skipped. Two folders with the same identifier give
    // one entry, at the place of the first, and a folder naming the camera adds nothing.
    if (identifier && !identifier->empty() &&
        std::find(identifiers.begin(), identifiers.end(), *identifier) == identifiers.end()) {
      identifiers.push_back(*identifier);
    }
  }
  return identifiers;
}

void registerSpringBoardClasses(SpringBoardHooks newHooks) {
  // Stored before the classes can be found by name, so that no caller gets a controller whose
  // hooks are still empty. The hooks are read at each call, so registering again would redirect
  // existing instances too.
  hooks = std::move(newHooks);
  NSRegisterClass(std::make_shared<UIControllerClass>("SBUIController"));
  NSRegisterClass(std::make_shared<ApplicationControllerClass>("SBApplicationController"));
  NSRegisterClass(std::make_shared<TelephonyManagerClass>("SBTelephonyManager"));
  NSRegisterClass(std::make_shared<WiFiManagerClass>("SBWiFiManager"));
  NSRegisterClass(std::make_shared<PlatformControllerClass>("SBPlatformController"));
}

}  // namespace kg::springboard
