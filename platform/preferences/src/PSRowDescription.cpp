/*
 * Turns a property list's "items" into row specifiers and converts values between their stored and
 * their shown form. A specifier carries its whole entry as properties, and its key, choices,
 * titles, default and negation are looked up there at the time of the call. shownValue serves
 * reading and storedValue writing; both apply the same negation, so a value survives the round
 * trip.
 */
#include <Preferences/PSRowDescription.h>

#include <array>
#include <utility>

namespace {

struct CellName {
  const char* name;
  PSCellType type;
};
// Read in both directions, by cellTypeNamed and nameOfCellType. A kind not listed here is dropped
// from lists and has the name "".
constexpr std::array<CellName, 5> kCellNames{{{"group", PSGroupCell},
                                              {"switch", PSSwitchCell},
                                              {"text", PSEditTextCell},
                                              {"list", PSLinkListCell},
                                              {"static", PSStaticTextCell}}};

}  // namespace

std::shared_ptr<PSSpecifier> PSSpecifier::preferenceSpecifierNamed(
    std::string name, std::weak_ptr<PSListController> target, PSCellType cell) {
  auto specifier = kg::plainInit<PSSpecifier>();
  specifier->name_ = std::move(name);
  specifier->target_ = std::move(target);
  specifier->cellType_ = cell;
  return specifier;
}

// The name stands in when the key is absent, empty or not a string, as for a group row that has
// only a label.
std::string PSSpecifier::identifier() const {
  std::string key = kg::preferences::keyOf(*this);
  return key.empty() ? name_ : key;
}

const plist::Value* PSSpecifier::propertyForKey(std::string_view key) const {
  return plist::valueForKey(properties_, key);
}

void PSSpecifier::setProperty(plist::Value value, std::string_view key) {
  properties_.insert_or_assign(std::string(key), std::move(value));
}

void PSSpecifier::removePropertyForKey(std::string_view key) {
  if (auto found = properties_.find(key); found != properties_.end()) properties_.erase(found);
}

std::vector<plist::Value> PSSpecifier::values() const {
  const plist::Array* values = plist::arrayForKey(properties_, PSValidValuesKey);
  return values ? *values : std::vector<plist::Value>{};
}

// Walks the values, not the titles, so the result has exactly one title per value and both can
// share an index. A missing or non-string title becomes the value's description: values 1, 5, 30
// with a single title give that title, then descriptions of 5 and 30. Surplus titles are ignored.
std::vector<std::string> PSSpecifier::titles() const {
  const plist::Array* titles = plist::arrayForKey(properties_, PSValidTitlesKey);
  std::vector<std::string> shown;
  const auto choices = values();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    std::optional<std::string> title;
    if (titles && i < titles->size()) title = (*titles)[i].stringValue();
    shown.push_back(title ? *title : plist::description(choices[i]));
  }
  return shown;
}

// The first equal choice wins: 5 among 1, 5, 30 gives the title at index 1. A value outside the
// choices is still shown, by its description.
std::string PSSpecifier::titleForValue(const std::optional<plist::Value>& value) const {
  if (!value) return "";
  const auto choices = values();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == *value) return titles()[i];
  }
  return plist::description(*value);
}

namespace kg::preferences {

std::optional<PSCellType> cellTypeNamed(std::string_view name) {
  for (const auto& cell : kCellNames) {
    if (name == cell.name) return cell.type;
  }
  return std::nullopt;
}

const char* nameOfCellType(PSCellType type) {
  for (const auto& cell : kCellNames) {
    if (type == cell.type) return cell.name;
  }
  return "";
}

// A null list, one that is no dictionary, or one without an "items" array gives no rows. Inside
// the array, a bad entry is skipped without losing its neighbours.
std::vector<std::shared_ptr<PSSpecifier>> specifiersFromList(
    const plist::Value* list, const std::weak_ptr<PSListController>& target) {
  std::vector<std::shared_ptr<PSSpecifier>> rows;
  const plist::Dictionary* top = list ? list->asDictionary() : nullptr;
  const plist::Array* items = top ? plist::arrayForKey(*top, "items") : nullptr;
  if (!items) return rows;
  const plist::Value* defaultsPath = plist::valueForKey(*top, KGDefaultsPathKey);
  for (const auto& item : *items) {
    const plist::Dictionary* entry = item.asDictionary();
    if (!entry) continue;
    auto cell = cellTypeNamed(plist::stringForKey(*entry, PSCellClassKey).value_or(""));
    if (!cell) continue;
    auto row = PSSpecifier::preferenceSpecifierNamed(
        plist::stringForKey(*entry, PSTitleKey).value_or(""), target, *cell);
    for (const auto& [key, value] : *entry) row->setProperty(value, key);
    // Set after the entry's own keys, so the path of the whole list replaces one given in the
    // entry.
    if (defaultsPath) row->setProperty(*defaultsPath, KGDefaultsPathKey);
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {
bool negates(const PSSpecifier& row) {
  const plist::Value* negate = row.propertyForKey(PSNegateValueKey);
  return negate && negate->boolValue();
}
}  // namespace

std::optional<plist::Value> shownValue(const plist::Dictionary& values, const PSSpecifier& row) {
  const std::string key = keyOf(row);
  const plist::Value* stored = key.empty() ? nullptr : plist::valueForKey(values, key);
  if (!stored) {
    // The default is returned as it stands, without negation: a negated row with default false
    // shows off, while a stored false shows on.
    const plist::Value* fallback = row.propertyForKey(PSDefaultValueKey);
    return fallback ? std::optional<plist::Value>(*fallback) : std::nullopt;
  }
  if (negates(row)) return plist::Value(!stored->boolValue());
  return *stored;
}

// The inverse of the negation in shownValue: a negated switch turned on stores false. No value
// stays no value.
std::optional<plist::Value> storedValue(const std::optional<plist::Value>& shown,
                                        const PSSpecifier& row) {
  if (shown && negates(row)) return plist::Value(!shown->boolValue());
  return shown;
}

std::string keyOf(const PSSpecifier& row) {
  const plist::Value* key = row.propertyForKey(PSKeyNameKey);
  return key ? key->stringValue().value_or("") : "";
}

}  // namespace kg::preferences
