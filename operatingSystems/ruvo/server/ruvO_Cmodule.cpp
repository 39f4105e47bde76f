#include "ruvO_Cmodule.h"

#include <cstring>

#include "ruvoProtocol.h"
#include "ruvocliserbase.h"
#include "ruvologger.h"
#include "ruvomain.h"
#include "ruvomemory.h"

namespace {

enum : int { kHeader = 1, kRest = 2, kAppended = 3 };

RuvOCmoduleState* checked(void* user) {
  auto* state = static_cast<RuvOCmoduleState*>(user);
  if (!state || state->self != state) ruvocliserbase__abort1WhileMayNotBeHappen(__FILE__, __LINE__);
  return state;
}

uint32_t wordAt(const uint8_t* buffer, size_t offset) {
  uint32_t value;
  std::memcpy(&value, buffer + offset, 4);
  return value;
}

// A frame the protocol does not allow ends the connection: reading stops and
// the socket layer closes it at its next scan.
void refuse(int sd, RuvOCmoduleState* state, const char* what, uint32_t length) {
  RUVOLOG('d', "socket %i: %s %u - connection closed", sd, what, length);
  state->read.error = RUVOCSD__READ_REQUEST_TOO_BIG;
  ruvOCsd__close(sd);
}

void deliver(int sd, RuvOCmoduleState* state) {
  uint8_t* message = state->read.buffer;
  state->read.have = 0;
  state->readerState = kHeader;
  state->data(sd, state->user, message);
  // An appended part that no handler took is not kept.
  uint64_t appended;
  std::memcpy(&appended, message + 32, sizeof appended);
  if (appended) {
    void* p = reinterpret_cast<void*>(appended);
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
    std::memset(message + 32, 0, sizeof appended);
  }
}

// One step of the reader once the wanted bytes are in; false when the
// connection is refused.
bool advance(int sd, RuvOCmoduleState* state) {
  RuvOCsdReadDesc& read = state->read;
  switch (state->readerState) {
    case kHeader: {
      uint32_t total = ruvoProtocol__totalLength(wordAt(read.buffer, 0));
      if (!ruvoProtocol__totalLengthValid(total)) {
        refuse(sd, state, "bad message length", total);
        return false;
      }
      read.want = total - ruvoProtocol__headerLength;
      state->readerState = kRest;
      if (read.want) return true;
    }
      [[fallthrough]];
    case kRest: {
      uint32_t appended = wordAt(read.buffer, 40);
      if (appended == 0) {
        deliver(sd, state);
        return true;
      }
      if (!ruvoProtocol__appendedLengthValid(appended)) {
        refuse(sd, state, "bad appended length", appended);
        return false;
      }
      state->savedMessage = read.buffer;
      state->savedSize = read.size;
      read.buffer = nullptr;
      read.size = 0;
      read.have = 0;
      read.want = appended;
      state->readerState = kAppended;
      return true;
    }
    case kAppended: {
      uint64_t address = reinterpret_cast<uintptr_t>(read.buffer);
      read.buffer = state->savedMessage;
      read.size = state->savedSize;
      state->savedMessage = nullptr;
      std::memcpy(read.buffer + 32, &address, sizeof address);
      deliver(sd, state);
      return true;
    }
    default:
      ruvocliserbase__abort1WhileMayNotBeHappen(__FILE__, __LINE__);
  }
}

}  // namespace

bool ruvO_Cmodule__adopt(int sd, uint32_t ctrlBits) {
  auto* state = static_cast<RuvOCmoduleState*>(
      ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, sizeof(RuvOCmoduleState)));
  state->self = state;
  state->data = ruvomain__recvdata;
  state->closed = ruvomain__recvClosed;
  state->readerState = kHeader;
  RuvOCsdConnectParams params{};
  params.ctrlBits = ctrlBits;
  params.user = state;
  params.openReady = ruvO_Cmodule__OpenReady;
  params.connect = ruvO_Cmodule__Connect;
  params.readyForRead = ruvO_Cmodule__ReadyFor_Read;
  params.closed = ruvO_Cmodule__Closed;
  params.reuseAddr = 1;
  params.nonBlocking = 1;
  if (ruvOCsd__openConnect(sd, &params) == 0) return true;
  void* p = state;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
  return false;
}

int ruvO_Cmodule__OpenReady(int, void* user, uint32_t, int) {
  RuvOCmoduleState* state = checked(user);
  if (!state->data) return 57;
  if (!state->closed) return 61;
  return 0;
}

void ruvO_Cmodule__Connect(int sd, void* user) {
  RuvOCmoduleState* state = checked(user);
  if (state->connect) state->connect(sd, state->user);
}

void ruvO_Cmodule__ReadyFor_Read(int sd, void* user) {
  RuvOCmoduleState* state = checked(user);
  RuvOCsdReadDesc& read = state->read;
  if (!state->data) return;
  while (read.error == 0) {
    if (read.want == 0) {
      if (state->readerState != kHeader) ruvocliserbase__abort1WhileMayNotBeHappen(__FILE__, __LINE__);
      read.want = ruvoProtocol__headerLength;
    }
    ruvOCsd__data_Read(__FILE__, __LINE__, sd, &read);
    if (read.error || read.want) return;
    if (!advance(sd, state)) return;
  }
}

void ruvO_Cmodule__Closed(int sd, void* user) {
  RuvOCmoduleState* state = checked(user);
  if (state->closed) state->closed(sd);
  ruvOCsd__freeReadDesc(&state->read);
  void* saved = state->savedMessage;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &saved);
  state->self = nullptr;
}
