#pragma once
// Records stored as property-list dictionaries through a table of their
// fields, so that each field is named once: a key that is missing or of
// another type leaves the field as it was.
#include <KGDevice/RecordMember.h>
#include <KGPropertyList/Plist.h>

#include <span>
#include <string>
#include <type_traits>
#include <variant>

namespace kg::device::detail {

template <class T>
void take(const plist::Value& v, T& out) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (auto s = v.asString()) out = *s;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (auto b = v.asBoolean()) out = *b;
  } else if constexpr (std::is_same_v<T, plist::Dictionary>) {
    if (auto d = v.asDictionary()) out = *d;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (auto r = v.asReal()) out = static_cast<T>(*r);
    if (auto i = v.asInteger()) out = static_cast<T>(*i);
  } else {
    if (auto i = v.asInteger()) out = static_cast<T>(*i);
  }
}

template <class T>
void take(const plist::Dictionary& d, const char* key, T& out) {
  if (const plist::Value* v = plist::valueForKey(d, key)) take(*v, out);
}

// Rows hold a `storedKey` (null for a field kept elsewhere) and a `member`
// (a variant of member pointers); `encode` and `decode` carry a member's
// value to a stored value and back.
template <class Record, class Row, class Encode>
plist::Dictionary fieldsToDictionary(const Record& record, std::span<const Row> table,
                                     Encode encode) {
  plist::Dictionary d;
  for (const auto& row : table) {
    if (!row.storedKey) continue;
    std::visit([&](const auto& m) { d[row.storedKey] = encode(memberOf(record, m)); }, row.member);
  }
  return d;
}

template <class Record, class Row, class Decode>
void fieldsFromDictionary(const plist::Dictionary& d, std::span<const Row> table, Record& record,
                          Decode decode) {
  for (const auto& row : table) {
    const plist::Value* v = row.storedKey ? plist::valueForKey(d, row.storedKey) : nullptr;
    if (!v) continue;
    std::visit([&](const auto& m) { decode(*v, memberOf(record, m)); }, row.member);
  }
}

}  // namespace kg::device::detail
