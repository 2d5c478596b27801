#pragma once
// The CoreFoundation face of NSRunLoop.
#include <Foundation/NSRunLoop.h>

using CFRunLoopRef = NSRunLoop*;

CFRunLoopRef CFRunLoopGetCurrent();
CFRunLoopRef CFRunLoopGetMain();
// Runs the current thread's loop until CFRunLoopStop stops this run.
void CFRunLoopRun();
// Stops the innermost run of `loop` (see NSRunLoop::stop); any thread.
void CFRunLoopStop(CFRunLoopRef loop);
