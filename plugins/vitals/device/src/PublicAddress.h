#pragma once
// Reads a web service's plain-text answer over the platform's socket streams.
#include <HTTPText.h>

#include <string>

namespace kg::devinfo {

// Waits on the current run loop, at most `timeoutSeconds` of real time.
HTTPAnswer fetchHTTPText(const std::string& url, double timeoutSeconds);

}  // namespace kg::devinfo
