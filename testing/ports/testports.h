#pragma once

#include <cstdint>

// A loopback port free for the socket type (SOCK_STREAM or SOCK_DGRAM), for
// a test to bind later. It lies outside the range the kernel picks from on
// its own (a bind to port 0, an outgoing connection), so that no socket of
// the tests running beside takes it meanwhile; 0 if none is free.
std::uint16_t testports__freePort(int socketType);
