#include "ruvothreads_request.h"

#include <cstring>

#include "ruvoProtocol.h"
#include "ruvomodule.h"
#include "ruvothreadsanswer.h"

bool ruvothreads__takeRequest(RuvoRequest& request, int socket, uint8_t* message, uint32_t length,
                              ruvothreads__Counter counter) {
  request = RuvoRequest{socket, message, length, nullptr, false};
  uint32_t spid = 0;
  if (length < 52) return false;
  std::memcpy(&spid, message + 48, sizeof spid);
  request.caller = ruvothreads__find(spid);
  if (!request.caller) return false;
  if (counter < ruvothreads__counters) ++request.caller->counters[counter];
  request.callerHere = request.caller->sd == socket;
  return true;
}

uint32_t ruvothreads__answerModule(const RuvoRequest& request) {
  return request.callerHere ? request.caller->moduleRef : ruvomodule__findSdIni(request.socket);
}

void ruvothreads__answer(const RuvoRequest& request, uint32_t type, uint32_t result, int errNo, uint32_t value) {
  auto answer = ruvoProtocol__serverMsg<ruvoScAnswerRec>(type);
  answer.spid = request.caller->spid;
  answer.result = result;
  answer.errNo = uint32_t(errNo);
  answer.value = value;
  ruvothreads__sendTo(ruvothreads__answerModule(request), &answer, sizeof answer);
}

void ruvothreads__answerSig(const RuvoRequest& request, uint32_t type, uint32_t result, int errNo,
                            const ifSignal& sig) {
  auto answer = ruvoProtocol__serverMsg<ruvoScSigAnswerRec>(type);
  answer.spid = request.caller->spid;
  answer.result = result;
  answer.errNo = uint32_t(errNo);
  answer.sig = sig;
  ruvothreads__sendTo(ruvothreads__answerModule(request), &answer, sizeof answer);
}
