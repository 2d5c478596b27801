#pragma once
// Read and write streams over one TCP connection, with client callbacks on a
// run loop. The connection is made when either stream of a pair is opened
// (on a helper thread, so the run loop never blocks); its outcome reaches
// the scheduled clients as kCFStreamEventOpenCompleted (and
// kCFStreamEventCanAcceptBytes for the write stream) or
// kCFStreamEventErrorOccurred with a POSIX error, and a closed peer as
// kCFStreamEventEndEncountered on the read stream.
#include <CoreFoundation/CFRunLoop.h>
#include <CoreFoundation/CFType.h>

#include <cstdint>
#include <memory>

struct __CFReadStream;
struct __CFWriteStream;
using CFReadStreamRef = std::shared_ptr<__CFReadStream>;
using CFWriteStreamRef = std::shared_ptr<__CFWriteStream>;

using CFStreamEventType = CFOptionFlags;
inline constexpr CFStreamEventType kCFStreamEventNone = 0;
inline constexpr CFStreamEventType kCFStreamEventOpenCompleted = 1;
inline constexpr CFStreamEventType kCFStreamEventHasBytesAvailable = 2;
inline constexpr CFStreamEventType kCFStreamEventCanAcceptBytes = 4;
inline constexpr CFStreamEventType kCFStreamEventErrorOccurred = 8;
inline constexpr CFStreamEventType kCFStreamEventEndEncountered = 16;

enum CFStreamStatus : CFIndex {
  kCFStreamStatusNotOpen = 0,
  kCFStreamStatusOpening = 1,
  kCFStreamStatusOpen = 2,
  kCFStreamStatusReading = 3,
  kCFStreamStatusWriting = 4,
  kCFStreamStatusAtEnd = 5,
  kCFStreamStatusClosed = 6,
  kCFStreamStatusError = 7,
};

inline constexpr CFIndex kCFStreamErrorDomainPOSIX = 1;
inline constexpr CFIndex kCFStreamErrorDomainNetDB = 12;

struct CFStreamError {
  CFIndex domain;
  std::int32_t error;
};

struct CFStreamClientContext {
  CFIndex version;
  void* info;
  void* (*retain)(void* info);
  void (*release)(void* info);
  CFStringRef (*copyDescription)(void* info);
};

typedef void (*CFReadStreamClientCallBack)(CFReadStreamRef stream, CFStreamEventType type,
                                           void* clientCallBackInfo);
typedef void (*CFWriteStreamClientCallBack)(CFWriteStreamRef stream, CFStreamEventType type,
                                            void* clientCallBackInfo);

// Stream properties: kCFStreamPropertyShouldCloseNativeSocket takes a boolean
// (the pair's socket is closed with the last stream either way).
inline constexpr CFStringRef kCFStreamPropertyShouldCloseNativeSocket =
    "kCFStreamPropertyShouldCloseNativeSocket";
bool CFReadStreamSetProperty(CFReadStreamRef stream, CFStringRef name, CFTypeRef value);
bool CFWriteStreamSetProperty(CFWriteStreamRef stream, CFStringRef name, CFTypeRef value);

// A null callback (or no events) removes the client.
bool CFReadStreamSetClient(CFReadStreamRef stream, CFOptionFlags events,
                           CFReadStreamClientCallBack callback, CFStreamClientContext* context);
bool CFWriteStreamSetClient(CFWriteStreamRef stream, CFOptionFlags events,
                            CFWriteStreamClientCallBack callback, CFStreamClientContext* context);
void CFReadStreamScheduleWithRunLoop(CFReadStreamRef stream, CFRunLoopRef runLoop,
                                     CFStringRef mode);
void CFWriteStreamScheduleWithRunLoop(CFWriteStreamRef stream, CFRunLoopRef runLoop,
                                      CFStringRef mode);
void CFReadStreamUnscheduleFromRunLoop(CFReadStreamRef stream, CFRunLoopRef runLoop,
                                       CFStringRef mode);
void CFWriteStreamUnscheduleFromRunLoop(CFWriteStreamRef stream, CFRunLoopRef runLoop,
                                        CFStringRef mode);

// Starts opening; false when the stream was opened before.
bool CFReadStreamOpen(CFReadStreamRef stream);
bool CFWriteStreamOpen(CFWriteStreamRef stream);
void CFReadStreamClose(CFReadStreamRef stream);
void CFWriteStreamClose(CFWriteStreamRef stream);
CFStreamStatus CFReadStreamGetStatus(CFReadStreamRef stream);
CFStreamStatus CFWriteStreamGetStatus(CFWriteStreamRef stream);
CFStreamError CFReadStreamGetError(CFReadStreamRef stream);
CFStreamError CFWriteStreamGetError(CFWriteStreamRef stream);
// Bytes read or written, 0 at the end, -1 on error or when not open. A read
// with nothing available waits for data.
CFIndex CFReadStreamRead(CFReadStreamRef stream, std::uint8_t* buffer, CFIndex length);
CFIndex CFWriteStreamWrite(CFWriteStreamRef stream, const std::uint8_t* buffer, CFIndex length);
