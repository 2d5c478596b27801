#pragma once
// CoreLocation's error codes, in the domain "kCLErrorDomain".
inline constexpr const char* kCLErrorDomain = "kCLErrorDomain";

enum CLError : int {
  kCLErrorLocationUnknown = 0,
  kCLErrorDenied = 1,
  kCLErrorNetwork = 2,
  kCLErrorHeadingFailure = 3,
};
