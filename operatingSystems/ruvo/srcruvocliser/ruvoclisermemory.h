#pragma once
// Module memory of the kernel libraries: power-of-two size classes per memory
// module, every block with a header (who allocated and freed it, a marker for
// leak reports) and an end mark behind the user's bytes. The server uses
// module 1, the client library module 2.

#include <cstddef>
#include <cstdint>

enum : int {
  ruvoclisermemory__modules = 12,
  ruvoclisermemory__moduleServer = 1,
  ruvoclisermemory__moduleClient = 2,
};

// Flags of ruvoclisermemory__ctrl.
enum : uint32_t {
  ruvoclisermemory__ctrlClearMarkers = 0x1,       // every marker of the module to 0
  ruvoclisermemory__ctrlReplaceMarker = 0x2,      // marker b becomes c
  ruvoclisermemory__ctrlAllBlocks = 0x10000,      // reports list every block
  ruvoclisermemory__ctrlPrintKeyB = 0x100000,     // report for key b on channel '3'
  ruvoclisermemory__ctrlFileKeyB = 0x200000,      // report for key b into the report file
  ruvoclisermemory__ctrlPrintKeyC = 0x400000,
  ruvoclisermemory__ctrlFileKeyC = 0x800000,
};

typedef void (*ruvoclisermemory__Callback)(const char* file, int line, int module, int errNo, const char* text);

// Registers a module once; later calls for the same module do nothing.
void ruvoclisermemory__init(int useMutex, int module, ruvoclisermemory__Callback fatal,
                            ruvoclisermemory__Callback error, ruvoclisermemory__Callback debug);

// Never return null: failures end the program.
void* ruvoclisermemory__malloc(const char* file, int line, int module, size_t size);
void* ruvoclisermemory__calloc(const char* file, int line, int module, size_t count, size_t size);
// Releases *p and sets it to null; a null p or *p is ignored.
void ruvoclisermemory__free(const char* file, int line, int module, void** p);

// Lists the blocks in use (all for key 0, else those with marker key) on channel '3'.
void ruvoclisermemory__check(const char* file, int line, int module, int32_t key);
void ruvoclisermemory__ctrl(const char* file, int line, int module, uint32_t flags, int32_t b, int32_t c);
void ruvoclisermemory__setMarker(const char* file, int line, int module, int32_t value);
// Runs ruvoclisermemory__ctrl with the values of a do-job message (bytes 56,
// 60, 64); a message shorter than 68 bytes is ignored.
void ruvoclisermemory__doJobMemcheck(int module, const void* message, size_t length);

// Plain allocation with origin prefix; a failure ends the program.
void* ruvoclisermemory__csMalloc(const char* file, int line, int tag, size_t size);
void ruvoclisermemory__csFree(const char* file, int line, int tag, void* p);

// Counted plain allocation (may return null).
void* ruvoclisermemory__CLIB_malloc(size_t size);
void ruvoclisermemory__CLIB_free(void* p);
