#include "PluginPreferencesListController.h"

#include <Foundation/NSBundle.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSUserDefaults.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Keys.h>

namespace {

bool negates(const PSSpecifier& row) {
  const plist::Value* negate = row.propertyForKey(PSNegateValueKey);
  return negate && negate->boolValue();
}

}  // namespace

bool PluginPreferencesListController::initForContentSize(const CGSize& size) {
  if (!PSListController::initForContentSize(size)) return false;
  defaults_ = &NSUserDefaults::standardUserDefaults();
  plugin_ = defaults_->stringForKey(kg::shared::kKestrelgateWorkingPlugin).value_or("");
  // A name that is no plugin's leaves the page without a description.
  plist_ = kg::prefs::pluginSettingsPath(plugin_).value_or("");
  if (!plist_.empty()) values_ = kg::prefs::openValuesFile(plist::readDictionary(plist_));
  setSpecifier(
      PSSpecifier::preferenceSpecifierNamed(plugin_, weakAs<PSListController>(), PSLinkListCell));
  return true;
}

void PluginPreferencesListController::setTitle(std::string) {
  PSListController::setTitle(plugin_);
}

std::shared_ptr<NSBundle> PluginPreferencesListController::bundle() {
  if (!pluginBundle_) {
    auto path = kg::prefs::pluginBundlePath(plugin_);
    pluginBundle_ = path ? NSBundle::bundleWithPath(*path) : nullptr;
    if (pluginBundle_ && !pluginBundle_->isLoaded()) pluginBundle_->load();
  }
  return pluginBundle_;
}

const Specifiers& PluginPreferencesListController::specifiers() {
  if (!specifiers_) {
    specifiers_ = loadSpecifiersFromPlistName("settings", weakAs<PSListController>());
  }
  return *specifiers_;
}

std::optional<plist::Value> PluginPreferencesListController::readPreferenceValue(
    const std::shared_ptr<PSSpecifier>& specifier) {
  return kg::prefs::rowValue(values_.settings, kg::preferences::keyOf(*specifier),
                             specifier->propertyForKey(PSDefaultValueKey), negates(*specifier));
}

void PluginPreferencesListController::setPreferenceValue(
    std::optional<plist::Value> value, const std::shared_ptr<PSSpecifier>& specifier) {
  value = kg::prefs::storedRowValue(value, negates(*specifier));
  const std::string key = kg::preferences::keyOf(*specifier);
  if (value) {
    NSLog("VALUE: %@  KEY: %@", *value, key);
  } else {
    NSLog("VALUE: %@  KEY: %@", nullptr, key);
  }
  kg::prefs::storeRowValue(values_, key, value);
}
