#pragma once
// The process table: every kernel process (an endpoint of a connected
// program, or a link process or remote proxy of the link handler) has an
// entry named by its spid, (generation << 16) | slot, slot 1..1024.

#include <cstdint>

#include "ruvoProtocol.h"

struct RuvoRefList;
struct RuvoRecvData;

constexpr uint32_t ruvothread__supportMaxThreads = 1024;
constexpr uint32_t RUVOTHREADS__SLOT_RECORDS = 2048;

// Process types.
enum : char {
  ruvothreads__typeOwn = 'c',     // the server's own process "#RUVO#"
  ruvothreads__typeLocal = 'l',   // an endpoint of a connected module
  ruvothreads__typeLink = 'L',    // a link process of the link handler
  ruvothreads__typeRemote = 'r',  // a proxy of a process on a peer node
};

// Process states.
enum : char {
  ruvothreads__stateRunning = 'R',
  ruvothreads__stateReceiving = 'r',
};

// Request counters of a process, in the order of the threads statistics.
enum ruvothreads__Counter : int {
  ruvothreads__cntAttach,
  ruvothreads__cntDetach,
  ruvothreads__cntHunt,
  ruvothreads__cntReceive,
  ruvothreads__cntSend,
  ruvothreads__cntTmoRequest,
  ruvothreads__cntTmoCancel,
  ruvothreads__cntTmoModify,
  ruvothreads__cntGetType,
  ruvothreads__cntGetOwner,
  ruvothreads__cntGetName,
  ruvothreads__counters
};

struct RuvoThreadData {
  uint32_t spid;
  char type;
  char state;
  uint32_t lhdConnRef;   // link processes and remote proxies only
  uint32_t remoteIndex;  // link processes and remote proxies only
  uint64_t endpointHandle;
  int64_t ownerValue;
  int sd;              // owning module's connection; -1 without one, 0 once the connection ended
  uint32_t moduleRef;  // owning module; 0 for the server's and the link handler's processes
  RuvoRecvData* perThreadRecvDataPtr;
  RuvoRefList* attachesMade;
  RuvoRefList* attachesOn;
  RuvoRefList* timers;
  RuvoRefList* huntsRequested;
  RuvoRefList* huntsOnBehalf;
  bool traceFmgrInotify;   // deliveries are traced
  bool traceFsEfsFileMgr;  // deliveries are traced
  bool traceIaSip;         // timeout modifications are traced
  uint32_t counters[ruvothreads__counters];
  uint16_t nameLength;  // with the NUL
  char* name;
};

// Prepares slots 1..1024 (of count slot records) in the free queue.
void ruvothreads__ModuleInit(uint32_t count);

// The process of a spid; null for 0, a free slot or a stale generation.
RuvoThreadData* ruvothreads__find(uint32_t spid);

// The spid of "#RUVO#", 0 before the first open.
uint32_t ruvothreads__ownSpid();
// Creates "#RUVO#" on the first call; later calls do nothing.
void ruvothreads__openOwnProcess();

// Creates a process and registers it with the services; null when every slot
// is taken. Module processes get SC_OPEN; all but "#RUVO#" are announced to
// every module with SC_INFO_OPEN.
RuvoThreadData* ruvothreads__create(char type, int sd, uint32_t moduleRef, uint64_t endpointHandle,
                                    int64_t ownerValue, const char* name);

// Closes a process: services, SC_CLOSE while it has its connection,
// SC_INFO_CLOSE to every module, slot back to the free queue with the next
// generation.
void ruvothreads__closeProcess(RuvoThreadData* td);

// The end of a module's connection: its processes close newest first.
void ruvothreads__closesocket(int sd, uint32_t moduleRef);
void ruvothreads__closeWhileSdClosed(int sd);

// Visits the used processes newest first; fn may not open or close processes.
void ruvothreads__forEachNewestFirst(void (*fn)(RuvoThreadData* td, void* user), void* user);

// SC_INFO_OPEN for one process to one module.
void ruvothreads__sendInfoOpen(uint32_t moduleRef, const RuvoThreadData* td);

// A hunt made by the link handler for a local process, which is hunter and
// requester, with an empty hunt signal. -1: no such process; a name of 256
// bytes or more with its NUL is refused without effect (0).
int ruvothreads__huntFromLhd(uint32_t spid, const char* name);
// The spid of the process of a link whose name is prefix followed by name; 0 if none.
uint32_t ruvothreads__getRemoteProcSpidWithName(uint32_t linkReference, const char* prefix, const char* name);

// A signal from sender to a process, as every send hands it over: to the
// server's own process it is a request of the status service (sender is the
// requester), to any other it is queued or goes over the link. Arguments as
// ruvosend__task's.
int ruvothreads__sendSignal(int* err, RuvoThreadData* sender, RuvoThreadData* to, RuvoThreadData* from,
                            const ifSignal& sig, uint8_t** bytes);

// Request handlers: (socket, message, length); 0 or the failing step.
int ruvothreads__init(int socket, uint8_t* message, uint32_t length);

// Master time function of the select loop: (now, elapsed) in nanoseconds;
// gives the nanoseconds until the next timed event.
uint64_t ruvothreads__timo(uint64_t nowNs, uint64_t elapsedNs);
