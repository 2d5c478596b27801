#pragma once
#include <KGPropertyList/Plist.h>

namespace kg::assistant {

// Owner "mobile", group "everyone", permissions 0644, extension shown,
// modified now: what the assistant gives the files it creates.
plist::Dictionary createdFileAttributes();

// Creates the camera bundle list and the main settings file (in binary form)
// with their defaults when they are missing; existing files are kept, except
// that a main settings file that cannot be read is first moved aside to
// "<name>.unreadable" (then "-2", "-3", ...), with a log line.
void createMissingSettingsFiles();

// Copies the settings app's bundle version into kProVersion and writes the main
// settings file back as XML. A missing version leaves kProVersion as it was; an
// unreadable settings file is left alone.
void recordPrefsVersion();

}  // namespace kg::assistant
