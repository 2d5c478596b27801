#include <CFNetwork/CFSocketStream.h>
#include <Foundation/NSLog.h>
#include <HTTPText.h>
#include <KGBSD/socket.h>
#include <NetworkFormats.h>
#include <Shared/Settings.h>
#include <VitalsDevice/InterfaceList.h>
#include <VitalsDevice/UIDevice+Reachability.h>
#include <VitalsDevice/wwanconnect.h>
#include <arpa/inet.h>

#include <cstdlib>
#include <new>

#include "StandardStreams.h"

namespace {

using namespace kg::devinfo;

void requireRecord(const MyStreamInfo* myInfoPtr, const char* function) {
  if (myInfoPtr) return;
  writeStandardError(
      NSStringWithFormat("Assertion failed: (myInfoPtr != NULL), function %s, file "
                         "UIDevice+Extensions/wwanconnect.c.\n",
                         function));
  std::abort();
}

HostAndPort linkHost() {
  auto setting = kg::shared::settingString(kKestrelgateWWANHost);
  const std::string text = setting && !setting->empty() ? *setting : kDefaultWWANHost;
  return parseHostAndPort(text, 80).value_or(HostAndPort{text, 80});
}

void createStreamPair(MyStreamInfo* info, const HostAndPort& target) {
  if (auto address = parseDottedAddress(target.host)) {
    kg::bsd::sockaddr_in peer{};
    peer.sin_len = sizeof peer;
    peer.sin_family = AF_INET;
    peer.sin_port = htons(target.port);
    peer.sin_addr.s_addr = *address;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&peer);
    CFSocketSignature signature{PF_INET, SOCK_STREAM, IPPROTO_TCP,
                                kgMakeCFObject(plist::Data(bytes, bytes + sizeof peer))};
    CFStreamCreatePairWithPeerSocketSignature(kCFAllocatorDefault, &signature, &info->rStreamRef,
                                              &info->wStreamRef);
  } else {
    CFStreamCreatePairWithSocketToHost(kCFAllocatorDefault, target.host.c_str(), target.port,
                                       &info->rStreamRef, &info->wStreamRef);
  }
  info->isStreamInitd = true;
}

void MyCFWriteStreamClientCallBack(CFWriteStreamRef stream, CFStreamEventType type,
                                   void* clientCallBackInfo) {
  auto* info = static_cast<MyStreamInfo*>(clientCallBackInfo);
  writeStandardOutput(NSStringWithFormat("MyCFWriteStreamClientCallBack entered - event is %d\n",
                                         static_cast<int>(type)));
  if (type == kCFStreamEventErrorOccurred) {
    info->errorOccurred = true;
    info->isConnected = false;
    info->error = CFWriteStreamGetError(stream);
    writeStandardOutput(
        NSStringWithFormat("write stream error %d .. giving up\n", info->error.error));
  } else if (type == kCFStreamEventOpenCompleted) {
    info->isConnected = true;
    if (auto entries = readInterfaceList()) writeStandardError(interfaceListingText(*entries));
    if (info->clientCB) info->clientCB(info->refCon);
    writeStandardOutput("write stream connected");
  } else if (type == kCFStreamEventEndEncountered) {
    info->isConnected = false;
  }
  if (info->isWaiting) CFRunLoopStop(CFRunLoopGetCurrent());
}

MyStreamInfo* tearDown(MyStreamInfo* info) {
  info->isConnected = false;
  CleanupAfterWAAN(info);
  if (info->rStreamRef) CFReadStreamClose(info->rStreamRef);
  if (info->wStreamRef) CFWriteStreamClose(info->wStreamRef);
  if (info->isStreamInitd) {
    info->rStreamRef.reset();
    info->wStreamRef.reset();
  }
  delete info;
  return nullptr;
}

}  // namespace

MyStreamInfo* StartWWAN(ConnectClientCallBack clientCB, void* refCon) {
  auto* info = new (std::nothrow) MyStreamInfo{};
  if (!info) return nullptr;
  info->clientCB = clientCB;
  info->refCon = refCon;

  createStreamPair(info, linkHost());
  if (!info->wStreamRef) {
    writeStandardOutput("CFWriteStreamSetClient failed");
    return tearDown(info);
  }
  CFWriteStreamSetProperty(info->wStreamRef, kCFStreamPropertyShouldCloseNativeSocket,
                           kgMakeCFObject(true));

  CFStreamClientContext context{0, info, nullptr, nullptr, nullptr};
  const CFOptionFlags events =
      kCFStreamEventOpenCompleted | kCFStreamEventErrorOccurred | kCFStreamEventEndEncountered;
  if (!CFWriteStreamSetClient(info->wStreamRef, events, MyCFWriteStreamClientCallBack, &context)) {
    writeStandardOutput("CFWriteStreamSetClient failed");
    return tearDown(info);
  }
  info->isClientSet = true;
  CFWriteStreamScheduleWithRunLoop(info->wStreamRef, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
  if (!CFWriteStreamOpen(info->wStreamRef)) {
    writeStandardOutput("CFWriteStreamOpen failed");
    return tearDown(info);
  }

  writeStandardOutput("CFWriteStreamOpen returned with no error - calling CFRunLoopRun");
  info->isWaiting = true;
  CFRunLoopRun();
  info->isWaiting = false;
  writeStandardOutput("after CFRunLoopRun - returning");

  if (!info->errorOccurred) return info;
  return tearDown(info);
}

void CleanupAfterWAAN(MyStreamInfo* myInfoPtr) {
  requireRecord(myInfoPtr, "CleanupAfterWAAN");
  if (!myInfoPtr->isClientSet) return;
  CFWriteStreamSetClient(myInfoPtr->wStreamRef, kCFStreamEventNone, nullptr, nullptr);
  CFWriteStreamUnscheduleFromRunLoop(myInfoPtr->wStreamRef, CFRunLoopGetCurrent(),
                                     kCFRunLoopCommonModes);
  myInfoPtr->isClientSet = false;
}

void StopWWAN(MyStreamInfo* myInfoPtr) {
  requireRecord(myInfoPtr, "StopWWAN");
  writeStandardOutput("stopWWAN entered");
  myInfoPtr->isConnected = false;
  CleanupAfterWAAN(myInfoPtr);
  CFReadStreamClose(myInfoPtr->rStreamRef);
  CFWriteStreamClose(myInfoPtr->wStreamRef);
  delete myInfoPtr;
}
