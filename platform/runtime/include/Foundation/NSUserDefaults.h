#pragma once
// A program's user defaults: one property-list file per domain,
// "/private/var/mobile/Library/Preferences/<domain>.plist".
//
// Reads come from the file as it is now (another process may have written
// it), unless a change of this object could not be written yet; each change
// reads the whole file, changes one key and writes the whole file back
// atomically. A change that cannot be written is kept here, visible to this
// object's reads, and written again by the next change or synchronize.
#include <Foundation/NSObject.h>
#include <KGPropertyList/Plist.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class NSUserDefaults : public NSObject {
 public:
  // The defaults of the main bundle's identifier, or of the program's name
  // when the main bundle has none.
  static NSUserDefaults& standardUserDefaults();

  explicit NSUserDefaults(std::string domain);

  std::optional<plist::Value> objectForKey(std::string_view key) const;
  // Nothing when the key is absent or not a string.
  std::optional<std::string> stringForKey(std::string_view key) const;
  bool boolForKey(std::string_view key) const;
  std::int64_t integerForKey(std::string_view key) const;
  void setObject(plist::Value value, std::string_view key);
  void removeObjectForKey(std::string_view key);
  // Writes changes that are still unwritten; true when nothing is left unwritten.
  bool synchronize();

  const std::string& domain() const { return domain_; }
  // "/private/var/mobile/Library/Preferences/<domain>.plist"
  std::string devicePath() const;

 private:
  plist::Dictionary current() const;
  void change(std::string_view key, std::optional<plist::Value> value);
  bool writeUnwritten();

  const std::string domain_;
  mutable std::mutex mutex_;
  // Changes not yet written: a value, or nothing for a removal.
  std::map<std::string, std::optional<plist::Value>, std::less<>> unwritten_;
};
