#pragma once
// One plugin's settings page, built from the "settings.plist" in its bundle
// and kept in the values file that description names. The plugin comes
// from the program's user defaults (kKestrelgateWorkingPlugin), read once
// while the page is set up.
#include <Preferences/PSListController.h>

#include <memory>
#include <string>

#include "logic/PluginPreferences.h"

class NSBundle;
class NSUserDefaults;

class PluginPreferencesListController : public PSListController {
 public:
  bool initForContentSize(const CGSize& size) override;
  // Always the plugin's name, whatever is asked.
  void setTitle(std::string title) override;
  // The plugin's bundle, its code loaded on first use.
  std::shared_ptr<NSBundle> bundle() override;
  const Specifiers& specifiers() override;
  std::optional<plist::Value> readPreferenceValue(
      const std::shared_ptr<PSSpecifier>& specifier) override;
  void setPreferenceValue(std::optional<plist::Value> value,
                          const std::shared_ptr<PSSpecifier>& specifier) override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

  const std::string& plistPath() const { return plist_; }
  const std::string& customDefaults() const { return values_.path; }
  const plist::Dictionary& settings() const { return values_.settings; }

 private:
  NSUserDefaults* defaults_ = nullptr;
  std::string plugin_;
  std::string plist_;
  kg::prefs::ValuesFile values_;
  std::shared_ptr<NSBundle> pluginBundle_;
};
