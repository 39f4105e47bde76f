// Handlers of hunt, attach, detach and the timeout requests.

#include <cerrno>

#include "ruvoProtocol.h"
#include "ruvoatta.h"
#include "ruvocliserprint.h"
#include "ruvohunt.h"
#include "ruvothreads_request.h"
#include "ruvotimo.h"

int ruvothreads__hunt(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__cntHunt)) return 0;
  bool answered = (message[3] == CS_HUNT);
  ruvoCsHuntRec rec;
  const char* name = nullptr;
  uint32_t result = 0;
  int err = 0;
  if (!ruvoProtocol__readCsHunt(message, length, rec, name) || rec.nameLength == 0) {
    result = __LINE__;
    err = EINVAL;
  } else if (!request.callerHere) {
    result = ruvothreads__otherConnHunt;
  } else {
    RuvoThreadData* other = rec.otherSpid ? ruvothreads__find(rec.otherSpid) : nullptr;
    if (!rec.otherSpid || other) {
      if (ruvocliserprint__withSyslog) {
        ruvocliserprint__Syslog("ruvOtrhreads", __LINE__, "hunt: name=%s nameLen=%i ", name, int(rec.nameLength));
      }
      result = uint32_t(ruvohunt__task(&err, request.caller, other, rec.mode, rec.sig, rec.nameLength, name));
    }
  }
  if (answered) ruvothreads__answer(request, SC_HUNT, result, err);
  return int(result);
}

int ruvothreads__attach(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__cntAttach)) return 0;
  int err = 0;
  uint32_t attaRef = 0;
  uint32_t result = ruvothreads__serve<ruvoCsSpidSigRec>(
      request, ruvothreads__otherConnAttach, &err, [&](const ruvoCsSpidSigRec& rec) {
        if (RuvoThreadData* target = ruvothreads__find(rec.value)) {
          return ruvoatta__attach(&err, request.caller, target, rec.sig, &attaRef);
        }
        // The watched process has ended already: the caller learns it at once.
        return rec.value ? ruvoatta__attachGone(&err, request.caller, rec.value, rec.sig, &attaRef) : 0;
      });
  ruvothreads__answer(request, SC_ATTACH, result, err, attaRef);
  return int(result);
}

int ruvothreads__detach(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__cntDetach)) return 0;
  int err = 0;
  ifSignal sig{};
  uint32_t result = ruvothreads__serve<ruvoCsSpidValueRec>(
      request, ruvothreads__otherConnDetach, &err,
      [&](const ruvoCsSpidValueRec& rec) { return ruvoatta__detach(&err, request.caller, rec.value, &sig); });
  ruvothreads__answerSig(request, SC_DETACH, result, err, sig);
  return int(result);
}

int ruvothreads__tmoR(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__cntTmoRequest)) return 0;
  int err = 0;
  uint32_t tmoRef = 0;
  uint32_t result = ruvothreads__serve<ruvoCsSpidSigRec>(
      request, ruvothreads__otherConnTmoRequest, &err,
      [&](const ruvoCsSpidSigRec& rec) { return ruvotimo__requ(&err, request.caller, rec.sig, rec.value, &tmoRef); });
  ruvothreads__answer(request, SC_TMO_REQUEST, result, err, tmoRef);
  return int(result);
}

int ruvothreads__tmoC(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__cntTmoCancel)) return 0;
  int err = 0;
  ifSignal sig{};
  uint32_t result = ruvothreads__serve<ruvoCsSpidValueRec>(
      request, ruvothreads__otherConnTmoCancel, &err,
      [&](const ruvoCsSpidValueRec& rec) { return ruvotimo__canc(&err, request.caller, rec.value, &sig); });
  ruvothreads__answerSig(request, SC_TMO_CANCEL, result, err, sig);
  return int(result);
}

int ruvothreads__tmoM(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__cntTmoModify)) return 0;
  int err = 0;
  uint32_t result = ruvothreads__serve<ruvoCsTmoModifyRec>(
      request, ruvothreads__otherConnTmoModify, &err,
      [&](const ruvoCsTmoModifyRec& rec) { return ruvotimo__modi(&err, request.caller, rec.tmoId, rec.ms); });
  ruvothreads__answer(request, SC_TMO_MODIFY, result, err);
  return int(result);
}
