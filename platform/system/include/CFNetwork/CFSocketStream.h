#pragma once
// Stream pairs to a host and port, or to a socket signature's address.
#include <CFNetwork/CFStream.h>

#include <cstdint>

// A socket to connect to: protocol family (PF_INET), socket type
// (SOCK_STREAM), protocol (IPPROTO_TCP) and the address as a data object
// holding a phone-shaped sockaddr_in.
struct CFSocketSignature {
  std::int32_t protocolFamily;
  std::int32_t socketType;
  std::int32_t protocol;
  CFDataRef address;
};

// The host is a name or a dotted address; both streams stay NULL for a null
// or empty host. Opening either connects.
void CFStreamCreatePairWithSocketToHost(CFAllocatorRef allocator, CFStringRef host,
                                        std::uint32_t port, CFReadStreamRef* readStream,
                                        CFWriteStreamRef* writeStream);
// Only TCP over IPv4 is made; other signatures leave both streams NULL.
void CFStreamCreatePairWithPeerSocketSignature(CFAllocatorRef allocator,
                                               const CFSocketSignature* signature,
                                               CFReadStreamRef* readStream,
                                               CFWriteStreamRef* writeStream);
