#pragma once
// Typed reads of property-list dictionary fields into plain structs: a key
// that is missing or of another type leaves the field as it was.
#include <KGFoundation/Plist.h>

#include <string>
#include <type_traits>

namespace kg::device::detail {

template <class T>
void take(const plist::Dictionary& d, const char* key, T& out) {
  const plist::Value* v = plist::valueForKey(d, key);
  if (!v) return;
  if constexpr (std::is_same_v<T, std::string>) {
    if (auto s = v->asString()) out = *s;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (auto b = v->asBoolean()) out = *b;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (auto r = v->asReal()) out = static_cast<T>(*r);
    if (auto i = v->asInteger()) out = static_cast<T>(*i);
  } else {
    if (auto i = v->asInteger()) out = static_cast<T>(*i);
  }
}

}  // namespace kg::device::detail
