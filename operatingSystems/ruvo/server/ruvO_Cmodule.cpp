#include "ruvO_Cmodule.h"

#include <algorithm>
#include <cstring>

#include "ruvoProtocol.h"
#include "ruvocliserbase.h"
#include "ruvologger.h"
#include "ruvomain.h"
#include "ruvomemory.h"

namespace {

// What one read takes at least, while no longer message is due.
constexpr uint32_t kChunk = 16384;
// Reads of one connection in one pass: a client that writes without pause
// must not keep the others waiting. What is left stays readable for the next
// pass.
constexpr int kReadsPerPass = 4;
constexpr uintptr_t kAlignment = 8;

RuvOCmoduleState* checkedModule(void* user) {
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

// The handlers read the message through its records, so it is handed on at
// an aligned address.
void deliverModule(int sd, RuvOCmoduleState* state, uint8_t* message, uint32_t total) {
  if (reinterpret_cast<uintptr_t>(message) % kAlignment != 0) {
    if (state->alignedSize < total) {
      ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, reinterpret_cast<void**>(&state->aligned));
      state->aligned = static_cast<uint8_t*>(ruvoclisermemory__malloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, total));
      state->alignedSize = total;
    }
    std::memcpy(state->aligned, message, total);
    message = state->aligned;
  }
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

// The message at message gets its complete appended part.
void deliverWithAppended(int sd, RuvOCmoduleState* state, uint8_t* message, uint32_t total) {
  uint64_t address = reinterpret_cast<uintptr_t>(state->appended.buffer);
  std::memcpy(message + 32, &address, sizeof address);
  state->appended = {};
  deliverModule(sd, state, message, total);
}

// Hands on every whole message in the buffer; an appended part that is not
// all there yet goes on in its own block. False when the connection is refused.
bool deliverBuffered(int sd, RuvOCmoduleState* state) {
  RuvOCsdReadDesc& read = state->read;
  for (;;) {
    if (state->appended.buffer) {
      if (state->appended.want) return true;
      uint8_t* message = read.buffer + state->start;
      uint32_t total = ruvoProtocol__totalLength(wordAt(message, 0));
      state->start += total;
      deliverWithAppended(sd, state, message, total);
      continue;
    }
    uint32_t buffered = read.have - state->start;
    if (buffered < ruvoProtocol__headerLength) break;
    uint8_t* message = read.buffer + state->start;
    uint32_t total = ruvoProtocol__totalLength(wordAt(message, 0));
    if (!ruvoProtocol__totalLengthValid(total)) {
      refuse(sd, state, "bad message length", total);
      return false;
    }
    if (buffered < total) break;
    uint32_t appendedLength = wordAt(message, 40);
    if (appendedLength == 0) {
      // Byte 32 is where the server puts its copy of an appended part: what
      // a client wrote there is an address in the client's memory, which
      // the handlers and the reader would take over and free.
      std::memset(message + 32, 0, sizeof(uint64_t));
      state->start += total;
      deliverModule(sd, state, message, total);
      continue;
    }
    if (!ruvoProtocol__appendedLengthValid(appendedLength)) {
      refuse(sd, state, "bad appended length", appendedLength);
      return false;
    }
    uint32_t there = std::min(appendedLength, buffered - total);
    auto* block =
        static_cast<uint8_t*>(ruvoclisermemory__malloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, appendedLength));
    std::memcpy(block, message + total, there);
    state->appended = {there, appendedLength - there, appendedLength, block, 0};
    if (there < appendedLength) {
      read.have = state->start + total;  // what was there of the part ended the buffer
      return true;
    }
    state->start += total + appendedLength;
    deliverWithAppended(sd, state, message, total);
  }
  if (state->start == read.have) state->start = read.have = 0;
  return true;
}

// One read into the appended part, or into the buffer as far as it holds;
// true when it got all it asked for, so that more may be waiting.
bool readMore(int sd, RuvOCmoduleState* state) {
  RuvOCsdReadDesc& read = state->read;
  RuvOCsdReadDesc& desc = state->appended.buffer ? state->appended : read;
  if (!state->appended.buffer) {
    if (state->start > 0) {
      std::memmove(read.buffer, read.buffer + state->start, read.have - state->start);
      read.have -= state->start;
      state->start = 0;
    }
    uint32_t capacity = std::max(read.size, kChunk);
    if (read.have >= ruvoProtocol__headerLength) {
      capacity = std::max(capacity, ruvoProtocol__totalLength(wordAt(read.buffer, 0)));
    }
    read.want = capacity - read.have;
  }
  ruvOCsd__data_Read(__FILE__, __LINE__, sd, &desc);
  return desc.error == 0 && desc.want == 0;
}

}  // namespace

bool ruvO_Cmodule__adopt(int sd, uint32_t ctrlBits) {
  auto* state = static_cast<RuvOCmoduleState*>(
      ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, sizeof(RuvOCmoduleState)));
  state->self = state;
  state->data = ruvomain__recvdata;
  state->closed = ruvomain__recvClosed;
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
  RuvOCmoduleState* state = checkedModule(user);
  if (!state->data) return 57;
  if (!state->closed) return 61;
  return 0;
}

void ruvO_Cmodule__Connect(int sd, void* user) {
  RuvOCmoduleState* state = checkedModule(user);
  if (state->connect) state->connect(sd, state->user);
}

void ruvO_Cmodule__ReadyFor_Read(int sd, void* user) {
  RuvOCmoduleState* state = checkedModule(user);
  if (!state->data || state->read.error) return;
  for (int reads = 1;; ++reads) {
    bool full = readMore(sd, state);
    if (!deliverBuffered(sd, state) || !full || reads == kReadsPerPass) return;
  }
}

void ruvO_Cmodule__Closed(int sd, void* user) {
  RuvOCmoduleState* state = checkedModule(user);
  if (state->closed) state->closed(sd);
  ruvOCsd__freeReadDesc(&state->read);
  ruvOCsd__freeReadDesc(&state->appended);
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, reinterpret_cast<void**>(&state->aligned));
  state->self = nullptr;
}
