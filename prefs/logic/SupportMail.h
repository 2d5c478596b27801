#pragma once
// The support mail: its body, the "mailto:" address that carries it to the
// mail program, and the texts that report how the composer finished.
#include <string>
#include <string_view>

namespace kg::prefs {

inline constexpr const char* kSupportMailSubject = "Message from Kestrelgate Pro User";

// The device's identifier with every "-" removed.
std::string deviceIDFrom(std::string_view uniqueIdentifier);
// "<model> OS <version>", as "iPhone OS 5.0.1".
std::string deviceOSText(std::string_view model, std::string_view systemVersion);
std::string supportMailBody(std::string_view version, std::string_view deviceOS,
                            std::string_view deviceID);
// "mailto:ADDRESS?subject=SUBJECT&body=BODY", the subject and body
// percent-escaped as UTF-8 (all but letters, digits and "-._~").
std::string supportMailtoAddress(std::string_view address, std::string_view subject,
                                 std::string_view body);
// 0 canceled, 1 saved, 2 sent, 3 failed; anything else "message not sent".
std::string mailResultText(int result);

}  // namespace kg::prefs
