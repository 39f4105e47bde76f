#include "ruvOCCcon.h"

#include <arpa/inet.h>
#include <cstring>

#include "ruvOCsd.h"
#include "ruvOCsd_pieces.h"
#include "ruvocliserbase.h"
#include "ruvomemory.h"

namespace {

constexpr int kSets = 6;
constexpr int kServerSet = 1;
constexpr uint32_t kListenerBits = RUVOCSD__TCP | RUVOCSD__SERVER_SIDE | RUVOCSD__USER_CON;

enum : int { kNotStarted = 0, kHeader = 1, kPayload = 2 };

struct Connection {
  Connection* self;
  uint32_t connection;
  int setNumber;
  int readState;
  RuvOCsdReadDesc read;
};

RuvOCCconFuncs sets[kSets];
int listenerState;

Connection* checkedConnection(void* user) {
  auto* c = static_cast<Connection*>(user);
  if (!c || c->self != c) ruvocliserbase__abort1WhileMayNotBeHappen(__FILE__, __LINE__);
  return c;
}

int openReady(int sd, void* user, uint32_t, int) {
  Connection* c = checkedConnection(user);
  if (c->setNumber < 0 || c->setNumber >= kSets) return __LINE__;
  c->connection = ruvOCsd__getSdRef(sd);
  return 0;
}

void connected(int, void* user) {
  Connection* c = checkedConnection(user);
  if (sets[c->setNumber].connected) sets[c->setNumber].connected(c->connection);
}

// A frame is in: its payload goes to the set with two zero bytes behind it,
// so that a line without its own terminating zero is still a string.
void deliver(Connection* c) {
  RuvOCsdReadDesc& read = c->read;
  uint32_t length = read.have - RUVOCCCON__HEADER;
  uint8_t* payload = static_cast<uint8_t*>(
      ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, length + 2));
  std::memcpy(payload, read.buffer + RUVOCCCON__HEADER, length);
  read.have = 0;
  c->readState = kHeader;
  if (sets[c->setNumber].dataIn) sets[c->setNumber].dataIn(c->connection, length, payload);
  void* p = payload;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
}

void readyForRead(int sd, void* user) {
  Connection* c = checkedConnection(user);
  RuvOCsdReadDesc& read = c->read;
  if (c->readState == kNotStarted) c->readState = kHeader;
  while (read.error == 0) {
    if (read.want == 0) read.want = RUVOCCCON__HEADER;
    ruvOCsd__data_Read(__FILE__, __LINE__, sd, &read);
    if (read.error || read.want) return;
    if (c->readState == kHeader) {
      uint32_t length = (uint32_t(read.buffer[6]) << 8) | read.buffer[7];
      if (length == 0) {
        // An empty frame carries no line.
        read.have = 0;
        continue;
      }
      if (RUVOCCCON__HEADER + length > RUVOCSD__MAX_READ) {
        ruvOCsd__close(sd);
        return;
      }
      read.want = length;
      c->readState = kPayload;
    } else {
      deliver(c);
    }
  }
}

void closedConnection(int, void* user) {
  Connection* c = checkedConnection(user);
  if (sets[c->setNumber].closed) sets[c->setNumber].closed(c->connection);
  ruvOCsd__freeReadDesc(&c->read);
  c->self = nullptr;
}

int listenerOpenReady(int, void*, uint32_t, int error) { return error; }

// A console connection bound to a function set: an accepted socket, or with
// -1 an outgoing connection to the console port.
void openConnection(int sd, uint32_t bits, int setNumber) {
  auto* c = static_cast<Connection*>(
      ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, sizeof(Connection)));
  c->self = c;
  c->setNumber = setNumber;
  RuvOCsdConnectParams params{};
  params.ctrlBits = bits;
  params.ipv4 = htonl(INADDR_LOOPBACK);
  params.port = htons(RUVOCCCON__PORT);
  params.user = c;
  params.openReady = openReady;
  params.connect = connected;
  params.readyForRead = readyForRead;
  params.closed = closedConnection;
  params.reuseAddr = 1;
  params.nonBlocking = 1;
  if (ruvOCsd__openConnect(sd, &params) != 0) {
    void* p = c;
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
  }
}

void acceptConsole(int, void*, int newSd, uint32_t listenerBits, void*) { openConnection(newSd, listenerBits, kServerSet); }

void listenerClosed(int, void*) {}

}  // namespace

void ruvOCCcon__setFuncs(int setNumber, const RuvOCCconFuncs& funcs) {
  if (setNumber >= 0 && setNumber < kSets) sets[setNumber] = funcs;
}

void ruvOCCcon__dataWrite(uint32_t connection, const void* payload, uint16_t length) {
  int sd = ruvOCsd__getSd(connection);
  if (sd == -1 || length == 0) return;
  uint8_t header[RUVOCCCON__HEADER] = {'R', 'U', 0, 0, 0, 0, uint8_t(length >> 8), uint8_t(length)};
  ruvOCsd__writePieces(sd, header, sizeof header, payload, length);
}

void ruvOCCcon__clientOpen(int openNumber) {
  openConnection(-1, RUVOCSD__TCP | RUVOCSD__CLIENT_SIDE | RUVOCSD__USER_CON, openNumber);
}

void ruvOCLcon__init() {
  if (listenerState) return;
  RuvOCsdListenerParams params{};
  params.ctrlBits = kListenerBits;
  params.ipv4 = htonl(INADDR_LOOPBACK);
  params.port = htons(RUVOCCCON__PORT);
  params.user = &listenerState;
  params.openReady = listenerOpenReady;
  params.accept = acceptConsole;
  params.closed = listenerClosed;
  params.reuseAddr = 1;
  params.nonBlocking = 1;
  listenerState = ruvOCsd__openListener(&params) == 0 ? int(kListenerBits) : 0;
}
