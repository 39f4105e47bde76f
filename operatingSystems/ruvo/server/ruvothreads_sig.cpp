// Handlers of send and receive.

#include <cerrno>
#include <cstring>
#include <vector>

#include "ruvoProtocol.h"
#include "ruvocliserprint.h"
#include "ruvorecv.h"
#include "ruvosend.h"
#include "ruvosig.h"
#include "ruvostat.h"
#include "ruvothreads_request.h"

namespace {

// Takes the appended part of a request over (the reader frees what nobody took).
uint8_t* takeAppended(uint8_t* message) {
  auto* header = reinterpret_cast<ruvoProtocol__Header*>(message);
  auto* bytes = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(header->appendedAddr));
  header->appendedAddr = 0;
  return bytes;
}

// A copied signal carries exactly its bytes; a signal by reference carries
// none and may only go to a process of the same connection.
int checkSignal(const ruvoCsSendRec& rec, const uint8_t* bytes, const RuvoThreadData* caller,
                const RuvoThreadData* dest) {
  if (rec.sig.bufferId == 0) {
    return bytes && rec.hdr.appendedLength == rec.sig.sigSize ? 0 : __LINE__;
  }
  if (bytes || rec.hdr.appendedLength) return __LINE__;
  if (dest && (dest->type != ruvothreads__typeLocal || dest->moduleRef != caller->moduleRef)) return __LINE__;
  return 0;
}

}  // namespace

int ruvothreads__send(int socket, uint8_t* message, uint32_t length) {
  uint8_t* bytes = takeAppended(message);
  RuvoSigBytesGuard guard{&bytes};
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__cntSend)) return 0;
  bool answered = (message[3] == CS_SEND);
  auto answer = [&](uint32_t result, int errNo) {
    if (answered) ruvothreads__answer(request, SC_SEND, result, errNo);
    return int(result);
  };
  ruvoCsSendRec rec;
  if (!ruvoProtocol__read(message, length, rec)) return answer(__LINE__, EINVAL);
  if (!request.callerHere) return answer(ruvothreads__otherConnSend, 0);
  RuvoThreadData* dest = ruvothreads__find(rec.destSpid);
  if (int refused = checkSignal(rec, bytes, request.caller, dest)) return answer(uint32_t(refused), EINVAL);
  RuvoThreadData* from = rec.namedSender ? ruvothreads__find(rec.namedSender) : nullptr;
  if (!dest || (dest->type != ruvothreads__typeOwn && rec.namedSender && !from)) return answer(0, 0);
  int err = 0;
  int ret = ruvothreads__sendSignal(&err, request.caller, dest, from, rec.sig, &bytes);
  return answer(uint32_t(ret), err);
}

int ruvothreads__sendSignal(int* err, RuvoThreadData* sender, RuvoThreadData* to, RuvoThreadData* from,
                            const ifSignal& sig, uint8_t** bytes) {
  // Nobody receives for the server's own process: queued there, a signal would stay for good.
  if (to && to->type == ruvothreads__typeOwn) return ruvostat__sendIn(err, to->spid, sender->spid, sig.sigSize, bytes);
  return ruvosend__task(err, sender, to, from, sig, bytes);
}

int ruvothreads__recv(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__cntReceive)) return 0;
  RuvoThreadData* caller = request.caller;
  ruvoCsReceiveRec rec;
  std::vector<uint32_t> filter;
  uint32_t result = 0;
  int err = 0;
  if (!ruvoProtocol__readCsReceive(message, length, rec, filter)) {
    result = __LINE__;
    err = EINVAL;
  } else if (!request.callerHere) {
    result = ruvothreads__otherConnRecv;
  } else {
    RuvoThreadData* from = rec.sender ? ruvothreads__find(rec.sender) : nullptr;
    if (rec.sender && !from) {
      result = ruvothreads__recvNoSender;
    } else {
      if (std::strcmp(caller->name, "smSysProc") == 0 && filter.size() == 2 && filter[0] == 0x473A) {
        RUVOCLISERPRINT('r', "%s callerSpid=0x%08X, sis=%u sig[1]=0x%08X sig[2]=0x%08X", caller->name, caller->spid,
                        uint32_t(filter.size()), filter[0], filter[1]);
      }
      caller->state = ruvothreads__stateReceiving;
      result = uint32_t(ruvorecv__task(&err, caller, rec.mode, from, uint32_t(rec.timeLimitMs),
                                       uint32_t(filter.size()), filter.data()));
      if (result == 0) return 0;
      int endErr = 0;
      ruvorecv__ends(&endErr, caller);
      if (!ruvorecv__waiting(caller)) caller->state = ruvothreads__stateRunning;
    }
  }
  ruvothreads__answerSig(request, SC_RECEIVE, result, err, ifSignal{});
  return int(result);
}
