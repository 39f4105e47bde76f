#pragma once
// Socket-descriptor layer: one table of all the server's sockets (listeners
// and connections over TCP and Unix-domain streams), watched by one select()
// per pass of the main loop, with callbacks registered by each socket's
// owner, queued writes and late release of closed records.

#include <cstdint>
#include <sys/time.h>

// Control bits of a socket.
enum : uint32_t {
  RUVOCSD__TCP = 0x2000000,
  RUVOCSD__UDS = 0x4000000,
  RUVOCSD__LISTENER = 0x200000,
  RUVOCSD__CONNECTION = 0x100000,
  RUVOCSD__ACCEPTED = 0x80000,
  RUVOCSD__SERVER_SIDE = 0x800000,
  RUVOCSD__CLIENT_SIDE = 0x400000,
  RUVOCSD__USER_MODULE = 0x8000,
  RUVOCSD__USER_LINX = 0x4000,
  RUVOCSD__USER_CON = 0x2000,
  RUVOCSD__NO_RECORD = 0x40000000,  // answer of the queries for a socket without record
};

// Open failure codes.
enum : int {
  RUVOCSD__E_UDS_UNLINK = 1655,
  RUVOCSD__E_LISTENER_SOCKET = 1674,
  RUVOCSD__E_CONNECT_SOCKET = 1377,
  RUVOCSD__E_LISTENER_RECORD = 1679,
  RUVOCSD__E_CONNECT_RECORD = 1382,
  RUVOCSD__E_LISTENER_REUSE = 1694,
  RUVOCSD__E_CONNECT_REUSE = 1399,
  RUVOCSD__E_LISTENER_NBIO_ON = 1706,
  RUVOCSD__E_LISTENER_NBIO_OFF = 1718,
  RUVOCSD__E_CONNECT_NBIO_ON = 1410,
  RUVOCSD__E_CONNECT_NBIO_OFF = 1422,
  RUVOCSD__E_BIND = 1777,
  RUVOCSD__E_LISTEN = 1787,
  RUVOCSD__E_LISTENER_NO_USER = 1104,
  RUVOCSD__E_CONNECT_NO_USER = 933,
};

// Read error codes.
enum : int {
  RUVOCSD__READ_NOTHING_WANTED = 2538,
  RUVOCSD__READ_BUFFER_TOO_BIG = 2549,
  RUVOCSD__READ_REQUEST_TOO_BIG = 2560,
  RUVOCSD__READ_END_OF_STREAM = 2576,
};

constexpr uint32_t RUVOCSD__MAX_READ = 64000;

typedef int (*RuvOCsdOpenReady)(int sd, void* user, uint32_t ctrlBits, int error);
typedef void (*RuvOCsdAccept)(int listenSd, void* user, int newSd, uint32_t ctrlBits, void* spare);
typedef void (*RuvOCsdConnect)(int sd, void* user);
typedef void (*RuvOCsdReadyForRead)(int sd, void* user);
typedef void (*RuvOCsdClosed)(int sd, void* user);

struct RuvOCsdListenerParams {
  uint32_t ctrlBits;
  uint32_t ipv4;        // network byte order (TCP)
  uint16_t port;        // network byte order (TCP)
  const char* udsPath;  // Unix-domain
  void* user;           // static state of the owner; a listener is never freed
  RuvOCsdOpenReady openReady;
  RuvOCsdAccept accept;
  RuvOCsdClosed closed;
  int reuseAddr;
  int nonBlocking;
};

struct RuvOCsdConnectParams {
  uint32_t ctrlBits;
  uint32_t ipv4;  // network byte order (outgoing)
  uint16_t port;  // network byte order (outgoing)
  void* user;     // module memory block; the layer frees it after the closed callback
  RuvOCsdOpenReady openReady;
  RuvOCsdConnect connect;
  RuvOCsdReadyForRead readyForRead;
  RuvOCsdClosed closed;
  int reuseAddr;
  int nonBlocking;
};

// Read descriptor owned by the caller; the buffer is module memory.
struct RuvOCsdReadDesc {
  uint32_t have;
  uint32_t want;
  uint32_t size;
  uint8_t* buffer;
  int error;
};

// One piece of a write: either borrowed data or the address of the caller's
// pointer to an owned module-memory block (freed by the layer once sent).
struct RuvOCsdWriteSegment {
  uint16_t sent;    // 0 when handed over
  uint16_t length;  // not 0
  const void* borrowed;
  void** owned;
  uint8_t* copy;  // private copy while the segment waits
};

// A write request is module memory; the layer frees the ones it keeps.
struct RuvOCsdWriteRequest {
  RuvOCsdWriteRequest* next;
  int queueOnly;
  int segments;  // 1 or 2
  RuvOCsdWriteSegment segment[2];
};

struct RuvOCsdAddress {
  uint32_t ipv4;  // network byte order
  uint16_t port;  // network byte order
  char status;    // '4' ok, 'e' failed
};

typedef uint64_t (*RuvOCsdTimeFunction)(uint64_t nowNs, uint64_t elapsedNs);
typedef void (*RuvOCsdTimeOutCallback)(int reason, void* user);

void ruvOCsd__init(RuvOCsdTimeFunction timeFunction);
long ruvOCsd__setSelectTimeOutMax(long microseconds);
int ruvOCsd__select(struct timeval* timeout);
int ruvOCsd__setSelectTimeOutFunc(int* flag, RuvOCsdTimeOutCallback callback, void* user);
void ruvOCsd__delSelectTimeOutFunc(int index);

int ruvOCsd__openListener(const RuvOCsdListenerParams* params);
int ruvOCsd__openConnect(int sd, const RuvOCsdConnectParams* params);

void ruvOCsd__data_Read(const char* file, int line, int sd, RuvOCsdReadDesc* desc);
void ruvOCsd__freeReadDesc(RuvOCsdReadDesc* desc);

// The layer takes *request (clearing it); when everything went out at once it
// hands the emptied request back through the same pointer. Not taken (the
// pointer stays) when the socket has no record, is closed or is -1.
void ruvOCsd__dataWrite(uint32_t sdRef, RuvOCsdWriteRequest** request);
void ruvOCsd__dataWriteWithSd(int sd, RuvOCsdWriteRequest** request);

void ruvOCsd__close(int sd);

uint32_t ruvOCsd__getSdRef(int sd);
int ruvOCsd__getSd(uint32_t sdRef);
uint32_t ruvOCsd__getCtrlBitsWithSd(int sd);
uint32_t ruvOCsd__getCtrlBitsWithSdRef(uint32_t sdRef);
void ruvOCsd__getpeername(int sd, RuvOCsdAddress* out);
void ruvOCsd__getsockname(int sd, RuvOCsdAddress* out);

// Bytes waiting in the write queue of a socket past which its connection is
// closed: a client that stops reading cannot make the server grow.
constexpr uint64_t RUVOCSD__WRITE_QUEUE_CAP = 16u * 1024 * 1024;
