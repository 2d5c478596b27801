#pragma once
// A temporary device root for the controller tests, shared by the whole test
// program because bundle code, once loaded, stays loaded in the process. Its
// Plugins folder holds the test pages TestPageA to TestPageV, "NoClass"
// (a principal class nobody registers) and "Broken" (an executable that is
// not a shared object).
#include <KGPropertyList/Plist.h>
#include <KGTesting/TemporaryDevice.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kg::widget::testing {

class WidgetTestDevice {
 public:
  // Makes the device on first use and switches the process to it and to the
  // virtual clock.
  static WidgetTestDevice& shared();

  const std::filesystem::path& root() const { return device_.root(); }
  std::filesystem::path hostPath(const std::string& devicePath) const;

  // Replaces the main settings file (an empty dictionary removes it).
  void writeSettings(const plist::Dictionary& settings);
  // Enables the names in order, each numbered by its index.
  void enablePlugins(const std::vector<std::string>& names);
  void writeOrderTable(const plist::Dictionary& table);
  void removeEnabledList();
  // Moves every plugin bundle out of (and back into) the Plugins folder.
  void hidePlugins();
  void restorePlugins();
  // Writes the device profile of a model ("iPhone3,1", "iPad2,1").
  void useModel(const std::string& modelIdentifier);

  // The names of the test pages, "TestPageA" onwards.
  static std::vector<std::string> testPageNames(int count);

 private:
  WidgetTestDevice();
  kg::testing::TemporaryDevice device_;
};

}  // namespace kg::widget::testing
