#pragma once
// Raising the cellular data link: a TCP connection to an outside web host
// that stays open while its record lives.
#include <CFNetwork/CFStream.h>

using ConnectClientCallBack = void (*)(void* refCon);

struct MyStreamInfo {
  CFWriteStreamRef wStreamRef;
  CFReadStreamRef rStreamRef;
  ConnectClientCallBack clientCB;
  void* refCon;
  CFStreamError error;
  bool errorOccurred;
  bool isConnected;
  bool isStreamInitd;
  bool isClientSet;
  // Set only while StartWWAN waits for the first event, so that later events
  // never stop a run loop that someone else is running.
  bool isWaiting;
};

// Connects to the host of the kKestrelgateWWANHost setting and waits in a
// nested run of the current run loop for the outcome; the record of the open
// link, or nothing (and nothing left behind) when it failed.
MyStreamInfo* StartWWAN(ConnectClientCallBack clientCB, void* refCon);
// Closes the link and frees the record; stops the program without one.
void StopWWAN(MyStreamInfo* myInfoPtr);
// Removes the stream client and unschedules the write stream; stops the
// program without a record.
void CleanupAfterWAAN(MyStreamInfo* myInfoPtr);
