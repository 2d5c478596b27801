#pragma once
// PSSpecifier, the description of one row of a preferences page: its kind,
// its title, the controller that reads and stores its value (the target) and
// the properties it was described with. The properties are the row's entry
// of the page's list as written (see PSListController.h), plus
// "defaultsPath" copied from the top of that list.
#include <Foundation/NSObject.h>
#include <KGPropertyList/Plist.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PSListController;

using PSCellType = int;
inline constexpr PSCellType PSGroupCell = 0;
inline constexpr PSCellType PSSwitchCell = 1;
inline constexpr PSCellType PSEditTextCell = 2;
inline constexpr PSCellType PSLinkListCell = 3;
inline constexpr PSCellType PSStaticTextCell = 4;

// Property names of a row.
inline constexpr const char* PSCellClassKey = "cell";
inline constexpr const char* PSTitleKey = "label";
inline constexpr const char* PSKeyNameKey = "key";
inline constexpr const char* PSDefaultValueKey = "default";
inline constexpr const char* PSNegateValueKey = "negate";
inline constexpr const char* PSFooterTextGroupKey = "footerText";
inline constexpr const char* PSValidValuesKey = "validValues";
inline constexpr const char* PSValidTitlesKey = "validTitles";
// Ours: the values file of the page's rows, a device path.
inline constexpr const char* KGDefaultsPathKey = "defaultsPath";

class PSSpecifier : public NSObject {
 public:
  static std::shared_ptr<PSSpecifier> preferenceSpecifierNamed(
      std::string name, std::weak_ptr<PSListController> target, PSCellType cell);

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // The row's "key", else its name.
  std::string identifier() const;
  PSCellType cellType() const { return cellType_; }
  void setCellType(PSCellType type) { cellType_ = type; }
  // Not owned.
  std::shared_ptr<PSListController> target() const { return target_.lock(); }
  void setTarget(std::weak_ptr<PSListController> target) { target_ = std::move(target); }

  // Nothing when the row has no such property.
  const plist::Value* propertyForKey(std::string_view key) const;
  void setProperty(plist::Value value, std::string_view key);
  void removePropertyForKey(std::string_view key);
  const plist::Dictionary& properties() const { return properties_; }

  // A link list's choices: "validValues", and the title shown for each
  // ("validTitles" at the same index, else the value's own text).
  std::vector<plist::Value> values() const;
  std::vector<std::string> titles() const;
  // The title of the choice equal to `value`; the value's own text when it
  // is no choice, empty for nothing.
  std::string titleForValue(const std::optional<plist::Value>& value) const;

 private:
  std::string name_;
  PSCellType cellType_ = PSGroupCell;
  std::weak_ptr<PSListController> target_;
  plist::Dictionary properties_;
};

namespace kg::preferences {

// The name a list gives the kind ("group", "switch", "text", "list",
// "static"); nothing for any other.
std::optional<PSCellType> cellTypeNamed(std::string_view name);
const char* nameOfCellType(PSCellType type);

// The rows of a page's list (see PSListController.h), each aimed at
// `target`; none for a value that is no such list. Entries that are no
// dictionary or name no known kind are left out.
std::vector<std::shared_ptr<PSSpecifier>> specifiersFromList(
    const plist::Value* list, const std::weak_ptr<PSListController>& target);

// What a row shows for the values file's content: the stored entry under
// its "key" (the opposite boolean when "negate" is true); its "default",
// unchanged, when there is no entry.
std::optional<plist::Value> shownValue(const plist::Dictionary& values, const PSSpecifier& row);
// What a row stores when it is set to `shown`: the opposite boolean when
// "negate" is true; nothing stays nothing.
std::optional<plist::Value> storedValue(const std::optional<plist::Value>& shown,
                                        const PSSpecifier& row);
// "key"; empty when absent or no text.
std::string keyOf(const PSSpecifier& row);

}  // namespace kg::preferences
