#include "PublicAddress.h"

#include <CFNetwork/CFSocketStream.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>

#include <cstring>

namespace kg::devinfo {

namespace {

struct Exchange {
  std::string received;
  bool finished = false;
  CFStreamError error{};
};

void readStreamEvent(CFReadStreamRef stream, CFStreamEventType type, void* info) {
  auto& exchange = *static_cast<Exchange*>(info);
  if (type == kCFStreamEventHasBytesAvailable) {
    std::uint8_t buffer[4096];
    const CFIndex count = CFReadStreamRead(stream, buffer, sizeof buffer);
    if (count > 0) {
      exchange.received.append(reinterpret_cast<const char*>(buffer), count);
      return;
    }
    if (count < 0) exchange.error = CFReadStreamGetError(stream);
  } else if (type == kCFStreamEventErrorOccurred) {
    exchange.error = CFReadStreamGetError(stream);
  }
  exchange.finished = true;
}

std::string failure(const std::string& url, const CFStreamError& error) {
  if (error.domain == kCFStreamErrorDomainPOSIX && error.error != 0) {
    return NSStringWithFormat("Could not read %@: %s.", url, std::strerror(error.error));
  }
  return NSStringWithFormat("Could not read %@.", url);
}

}  // namespace

HTTPAnswer fetchHTTPText(const std::string& url, double timeoutSeconds) {
  auto location = parseHTTPURL(url);
  if (!location) return {{}, NSStringWithFormat("%@ is not an http URL.", url)};
  CFReadStreamRef readStream;
  CFWriteStreamRef writeStream;
  CFStreamCreatePairWithSocketToHost(kCFAllocatorDefault, location->server.host.c_str(),
                                     location->server.port, &readStream, &writeStream);
  if (!readStream || !writeStream) return {{}, failure(url, {})};

  Exchange exchange;
  CFStreamClientContext context{0, &exchange, nullptr, nullptr, nullptr};
  CFReadStreamSetClient(
      readStream,
      kCFStreamEventHasBytesAvailable | kCFStreamEventEndEncountered | kCFStreamEventErrorOccurred,
      readStreamEvent, &context);
  CFReadStreamScheduleWithRunLoop(readStream, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
  CFReadStreamOpen(readStream);
  CFWriteStreamOpen(writeStream);

  auto& loop = NSRunLoop::currentRunLoop();
  const auto writable = [&] {
    const auto status = CFWriteStreamGetStatus(writeStream);
    return status == kCFStreamStatusOpen || status == kCFStreamStatusError || exchange.finished;
  };
  if (loop.runUntil(writable, timeoutSeconds) &&
      CFWriteStreamGetStatus(writeStream) == kCFStreamStatusOpen) {
    const std::string request = httpRequest(*location);
    CFWriteStreamWrite(writeStream, reinterpret_cast<const std::uint8_t*>(request.data()),
                       static_cast<CFIndex>(request.size()));
    loop.runUntil([&] { return exchange.finished; }, timeoutSeconds);
  } else if (CFWriteStreamGetStatus(writeStream) == kCFStreamStatusError) {
    exchange.error = CFWriteStreamGetError(writeStream);
  }
  const bool finished = exchange.finished;
  CFReadStreamSetClient(readStream, 0, nullptr, nullptr);
  CFReadStreamUnscheduleFromRunLoop(readStream, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
  CFReadStreamClose(readStream);
  CFWriteStreamClose(writeStream);

  if (exchange.error.error != 0) return {{}, failure(url, exchange.error)};
  if (!finished) return {{}, NSStringWithFormat("Reading %@ timed out.", url)};
  return parseHTTPAnswer(exchange.received, url);
}

}  // namespace kg::devinfo
