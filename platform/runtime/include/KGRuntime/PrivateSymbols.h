#pragma once
// Private functions resolved by name from their libraries.
//
// A library is named by its device path and opened once per process
// (RTLD_NOW|RTLD_LOCAL), never closed. A library that is missing or will not
// load, or a symbol it does not have, gives nothing.
#include <string_view>

namespace kg {

void* resolvePrivateFunction(std::string_view libraryDevicePath, const char* symbol);

// Typed form: resolvePrivateFunctionAs<int(const char*)>(path, "Name").
template <class Signature>
Signature* resolvePrivateFunctionAs(std::string_view libraryDevicePath, const char* symbol) {
  return reinterpret_cast<Signature*>(resolvePrivateFunction(libraryDevicePath, symbol));
}

}  // namespace kg
