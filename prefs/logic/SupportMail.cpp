/*
 * Composes the texts of a support mail and the address that hands it to a mail program. Each
 * function only joins its arguments, so the body can go to a composer as it is or through
 * supportMailtoAddress, which escapes it.
 */
#include "logic/SupportMail.h"

#include <Foundation/NSString.h>

namespace kg::prefs {

std::string deviceIDFrom(std::string_view uniqueIdentifier) {
  std::string id;
  for (char c : uniqueIdentifier) {
    // Other characters keep their order and case: "AB-12-c" becomes "AB12c".
    if (c != '-') id += c;
  }
  return id;
}

std::string deviceOSText(std::string_view model, std::string_view systemVersion) {
  return std::string(model) + " OS " + std::string(systemVersion);
}

std::string supportMailBody(std::string_view version, std::string_view deviceOS,
                            std::string_view deviceID) {
  return "--\n  Kestrelgate Pro v" + std::string(version) +
         "\n  Device OS: " + std::string(deviceOS) + "\n  Device ID: " + std::string(deviceID) +
         "\n--\n\n/* Your message here. */";
}

std::string supportMailtoAddress(std::string_view address, std::string_view subject,
                                 std::string_view body) {
  // The body has spaces and line breaks and the subject has spaces, so both are escaped to stay
  // whole inside the query. The address goes in as given.
  return "mailto:" + std::string(address) +
         "?subject=" + NSString::stringByAddingPercentEscapes(subject, "") +
         "&body=" + NSString::stringByAddingPercentEscapes(body, "");
}

std::string mailResultText(int result) {
  switch (result) {
    case 0:
      return "message canceled";
    case 1:
      return "message saved";
    case 2:
      return "message sent";
    case 3:
      return "message failed";
    default:
      return "message not sent";
  }
}

}  // namespace kg::prefs
