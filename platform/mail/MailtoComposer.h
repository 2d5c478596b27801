#pragma once
// The composer that a "mailto:" address asks for, filled from it.
#include <MessageUI/MFMailComposeViewController.h>

#include <memory>
#include <string_view>

// Nothing for an address that is not a "mailto:" one.
std::shared_ptr<MFMailComposeViewController> composerForAddress(std::string_view address);
