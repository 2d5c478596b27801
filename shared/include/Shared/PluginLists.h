#pragma once
// The three plugin list files taken together. They are written one after
// another, so a writer cut off between two writes (a power cut, a kill)
// leaves them disagreeing; every reader repairs them by one rule, and a
// writer of several of them first records the whole change, so that the
// next reader finishes it.
#include <KGDeviceFiles/PlistFile.h>
#include <KGPropertyList/Plist.h>

#include <optional>
#include <string>
#include <vector>

namespace kg::shared {

struct PluginLists {
  std::vector<std::string> enabled;
  std::vector<std::string> disabled;
  plist::Dictionary orderTable;
  bool operator==(const PluginLists&) const = default;
};

// Which list file was replaced after the other.
enum class WrittenLast { Enabled, Disabled };

// The files a change touches, each written whole.
struct PluginListFiles {
  bool enabled = false;
  bool disabled = false;
  bool orderTable = false;
  bool any() const { return enabled || disabled || orderTable; }
  bool operator==(const PluginListFiles&) const = default;
};

// The rule, in order:
// - a name that occurs twice in one list keeps its first place;
// - a name in both lists keeps its place in the list written last;
// - a Plugins folder entry (`presentNames`) that the order table knows but
//   neither list holds is appended to the disabled list;
// - every enabled name is numbered by its index, and a disabled name the
//   order table lacks gets the hidden number.
// Names that cannot stand for a Plugins folder entry are dropped. Gives the
// files that changed.
PluginListFiles repairPluginLists(PluginLists& lists, const std::vector<std::string>& presentNames,
                                  WrittenLast writtenLast);

// The locks every writer of the lists holds while it reads and writes them.
class PluginListLocks {
 public:
  PluginListLocks();
  bool held() const { return orderTable_.held() && disabled_.held(); }

 private:
  plist::FileLock orderTable_;
  plist::FileLock disabled_;
};

// Reads the three files, finishes a change whose writer was cut off, and
// repairs them, writing the repair back once (taking the locks only then).
// Nothing, and nothing written, while the enabled list or the order table is
// missing: the lists are then being rebuilt by registration.
// `folderEntries`, when given, receives the Plugins folder's entries the
// repair saw, for a caller that would list the folder again (untouched when
// nothing is returned).
std::optional<PluginLists> readRepairedPluginLists(
    std::vector<std::string>* folderEntries = nullptr);
// The same for a writer that holds the locks.
std::optional<PluginLists> readRepairedPluginLists(
    const PluginListLocks& held, std::vector<std::string>* folderEntries = nullptr);

// Writes the named files so that a cut at any moment leaves either the old
// lists or, for the next reader, the new ones. The caller holds the locks.
// False when a write fails (each failure is logged with its reason).
bool writePluginLists(const PluginLists& lists, PluginListFiles files, const PluginListLocks& held);

}  // namespace kg::shared
