#pragma once
// Changes to the main settings file from the settings program. The program
// never creates the file (the assistant does): when it is missing or
// unreadable nothing is written.
#include <KGFoundation/Plist.h>

#include <functional>

namespace kg::prefs {

// Reads the file, lets `change` modify it and writes it back whole; false
// when the file cannot be read (`change` is then not called) or the write
// fails.
bool changeStoredSettings(const std::function<void(plist::Dictionary&)>& change);

}  // namespace kg::prefs
