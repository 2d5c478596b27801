#pragma once
// An error handed back to the caller; nothing is thrown.
#include <string>

// Foundation's file error codes (NSCocoaErrorDomain).
inline constexpr const char* NSCocoaErrorDomain = "NSCocoaErrorDomain";
enum : int {
  NSFileNoSuchFileError = 4,
  NSFileReadUnknownError = 256,
  NSFileReadNoPermissionError = 257,
  NSFileReadNoSuchFileError = 260,
  NSFileWriteUnknownError = 512,
  NSFileWriteNoPermissionError = 513,
  NSFileWriteInvalidFileNameError = 514,
  NSFileWriteFileExistsError = 516,
  NSFileWriteOutOfSpaceError = 640,
};

struct NSError {
  int code = 0;
  std::string domain;
  // A whole sentence that names the item and the reason.
  std::string localizedDescription;
};
