#pragma once
// Signal buffers: eight pools of fixed block sizes, a hidden header before
// the user area, an end mark behind it and a buffer id that names the buffer
// towards the kernel server.

#include "ruvolibendpoint.h"

#include <cstdint>

enum : uint32_t {
  ruvolibbuffer__pools = 8,
  ruvolibbuffer__maxSize = 64000,  // the largest signal the library handles
  ruvolibbuffer__minSize = 4,
};

enum : uint8_t {
  ruvolibbuffer__endMark = 0xEE,
  ruvolibbuffer__guard = 0xFF,
};

// Holder letters.
enum : char {
  ruvolibbuffer__heldByUser = 'u',
  ruvolibbuffer__heldByLib = 'r',
  ruvolibbuffer__ownerClosed = 'c',
};

struct ruvolibbuffer__Header {
  ruvolibbuffer__Header* freeLink;
  ruvolibbuffer__Header* next;  // in-use list
  ruvolibbuffer__Header* prev;
  int32_t memoryModule;
  const char* file;  // of the last allocation, free or size change
  int32_t line;
  uint32_t userSize;
  uint32_t sigNo;
  char holder;    // 'u', 'r' or 'c'
  char kind;      // '-', 'S', 'H', 'A', 'T' or 'F'
  char transfer;  // '-', 'n' by reference, 'c' copied
  uint8_t pool;
  uint32_t bufferId;
  uint32_t ownerSpid;
  uint32_t senderSpid;
  uint8_t* guard;
};

// Clears the id table of the module; for the library's module also builds
// the pools (once per program). Returns 0.
int ruvolibbuffer__init(int* error, int module);

// Header of a user area handed out by the pools.
inline ruvolibbuffer__Header* ruvolibbuffer__header(void* user) {
  return static_cast<ruvolibbuffer__Header*>(user) - 1;
}
inline void* ruvolibbuffer__user(ruvolibbuffer__Header* header) { return header + 1; }

// A wrong end mark prints, waits 2 seconds and ends the program abnormally.
void ruvolibbuffer__checkEndmark(void* user, const char* file, int line);

// The buffer in use named by a buffer id, when its user area is at address;
// null otherwise.
ruvolibbuffer__Header* ruvolibbuffer__byId(uint32_t bufferId, uint64_t address);

// A received buffer goes to its user, under the pools' lock: another thread
// may be closing its own process and looking at every buffer in use.
void ruvolibbuffer__deliver(ruvolibbuffer__Header* header, uint32_t ownerSpid, uint32_t senderSpid);

// Every buffer in use owned by spid gets holder letter 'c'.
void ruvolibbuffer__allWithOwnerSpidClose(uint32_t spid);

// Buffer report into the library-statistics directory.
void ruvolibbuffer__Print();
void ruvolibbuffer__ctrl();

// Signal buffers of the client interface; handle is the calling thread's
// endpoint. Variants without file and line name this library as origin.
void* ruvo__allocFL(const char* file, int line, RuvoLibEndpoint* handle, uint32_t size, uint32_t signalNumber);
int ruvo__free_bufFL(const char* file, int line, RuvoLibEndpoint* handle, void** buffer);
uint32_t ruvo__sigsizeFl(const char* file, int line, RuvoLibEndpoint* handle, void** buffer);
uint32_t ruvo__sigsize(RuvoLibEndpoint* handle, void** buffer);
int ruvo__set_sigsizeFl(const char* file, int line, RuvoLibEndpoint* handle, void** buffer, uint32_t newSize);
int ruvo__set_sigsize(RuvoLibEndpoint* handle, void** buffer, uint32_t newSize);
uint32_t ruvo__sender(RuvoLibEndpoint* handle, void** buffer);
