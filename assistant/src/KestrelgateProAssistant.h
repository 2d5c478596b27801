#pragma once
#include <Foundation/NSObject.h>

// Loaded into SpringBoard: writes the default settings on a fresh device and
// asks for a plugin registration run.
class KestrelgateProAssistant : public NSObject {
 public:
  // Defers setupPreferenceFile to the next turn of the run loop, out of the loader's call.
  void startAssistant();
  void setupPreferenceFile();
};
