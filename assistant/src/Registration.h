#pragma once

namespace kg::assistant {

// Answers the register notification: creates the disabled list, builds the
// first lists from the bundles present when the enabled list is missing, and
// enters every new entry of the Plugins folder as a disabled plugin.
void registerPlugins();

}  // namespace kg::assistant
