// Handlers of the requests about processes: open, close, spid type, owner, name.

#include <cerrno>
#include <cstring>

#include "ruvoProtocol.h"
#include "ruvologger.h"
#include "ruvomodule.h"
#include "ruvothreads_request.h"
#include "ruvothreadsanswer.h"

namespace {

constexpr uint32_t kTraceGetOwner = 0x20000;

// The process named at byte 52 of a request.
RuvoThreadData* askedProcess(const RuvoRequest& request) {
  ruvoCsSpidValueRec rec;
  if (!ruvoProtocol__read(request.message, request.length, rec)) return nullptr;
  return ruvothreads__find(rec.value);
}

}  // namespace

int ruvothreads__open(int socket, uint8_t* message, uint32_t length) {
  ruvoCsOpenRec request;
  const char* name = nullptr;
  if (!ruvoProtocol__readCsOpen(message, length, request, name) || request.nameLength == 0) {
    RUVOLOG('d', "socket %i: malformed CS_OPEN refused", socket);
    return __LINE__;
  }
  uint32_t moduleRef = ruvomodule__findSdIni(socket);
  if (socket == -1 || !moduleRef) {
    RUVOLOG('d', "may not happen in file %s", __FILE_NAME__);
    return __LINE__;
  }
  ruvothreads__openOwnProcess();
  // Link processes and remote proxies are made by the server itself, never by a client.
  if (!ruvothreads__create(ruvothreads__typeLocal, socket, moduleRef, request.endpointHandle, request.owner, name)) {
    return __LINE__;
  }
  return 0;
}

int ruvothreads__clos(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  ruvoCsSpidValueRec rec;
  if (!ruvoProtocol__read(message, length, rec) ||
      !ruvothreads__takeRequest(request, socket, message, length, ruvothreads__counters)) {
    return 0;
  }
  if (!request.callerHere || request.caller->type != ruvothreads__typeLocal) {
    auto answer = ruvoProtocol__serverMsg<ruvoScCloseRec>(SC_CLOSE);
    answer.spid = rec.spid;
    answer.result = __LINE__;
    answer.errNo = EPERM;
    ruvothreads__sendTo(ruvothreads__answerModule(request), &answer, sizeof answer);
    return int(answer.result);
  }
  ruvothreads__closeProcess(request.caller);
  return 0;
}

int ruvothreads__gspt(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__cntGetType)) return 0;
  uint32_t type = ruvothreads__otherConnGetType;
  if (request.callerHere) type = askedProcess(request) ? ruvoProtocol__spidTypeLive : ruvoProtocol__spidTypeNone;
  ruvothreads__answer(request, SC_GETSPIDTYPE, type, 0);
  return 0;
}

int ruvothreads__gown(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__cntGetOwner)) return 0;
  RuvoThreadData* asked = request.callerHere ? askedProcess(request) : nullptr;
  auto answer = ruvoProtocol__serverMsg<ruvoScGetOwnerRec>(SC_GETOWNER);
  answer.spid = request.caller->spid;
  answer.owner = asked ? asked->ownerValue : 0;
  if (ruvologger__TRA_SC & kTraceGetOwner) {
    ruvologger__tra_sc(__FILE_NAME__, __LINE__, reinterpret_cast<const uint8_t*>(&answer), sizeof answer);
  }
  ruvothreads__sendTo(ruvothreads__answerModule(request), &answer, sizeof answer);
  return 0;
}

int ruvothreads__gspn(int socket, uint8_t* message, uint32_t length) {
  RuvoRequest request;
  if (!ruvothreads__takeRequest(request, socket, message, length, ruvothreads__cntGetName)) return 0;
  RuvoThreadData* asked = request.callerHere ? askedProcess(request) : nullptr;
  uint32_t result = 0;
  if (!request.callerHere) {
    result = ruvothreads__otherConnGetName;
  } else if (!asked) {
    result = ruvothreads__getNameNone;
  }
  std::vector<uint8_t> answer =
      ruvoProtocol__scGetName(request.caller->spid, result, 0, asked ? asked->name : nullptr);
  ruvothreads__sendTo(ruvothreads__answerModule(request), answer.data(), uint32_t(answer.size()));
  return int(result);
}
