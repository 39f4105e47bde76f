#pragma once
// The common course of the request handlers: find the caller (the spid at
// byte 48), count the request, check that it came on the caller's own
// connection, and answer.

#include <cerrno>
#include <cstdint>

#include "ruvoProtocol.h"
#include "ruvothreads.h"

// Handlers (socket, message, length); 0 or the failing step.
int ruvothreads__open(int socket, uint8_t* message, uint32_t length);
int ruvothreads__clos(int socket, uint8_t* message, uint32_t length);
int ruvothreads__send(int socket, uint8_t* message, uint32_t length);
int ruvothreads__recv(int socket, uint8_t* message, uint32_t length);
int ruvothreads__hunt(int socket, uint8_t* message, uint32_t length);
int ruvothreads__attach(int socket, uint8_t* message, uint32_t length);
int ruvothreads__detach(int socket, uint8_t* message, uint32_t length);
int ruvothreads__tmoR(int socket, uint8_t* message, uint32_t length);
int ruvothreads__tmoC(int socket, uint8_t* message, uint32_t length);
int ruvothreads__tmoM(int socket, uint8_t* message, uint32_t length);
int ruvothreads__gspt(int socket, uint8_t* message, uint32_t length);
int ruvothreads__gown(int socket, uint8_t* message, uint32_t length);
int ruvothreads__gspn(int socket, uint8_t* message, uint32_t length);

// Results of a request from a process of another connection, per kind.
enum : uint32_t {
  ruvothreads__otherConnSend = 1050,
  ruvothreads__otherConnRecv = 1124,
  ruvothreads__recvNoSender = 1131,
  ruvothreads__otherConnHunt = 1215,
  ruvothreads__otherConnAttach = 1314,
  ruvothreads__otherConnDetach = 1376,
  ruvothreads__otherConnTmoRequest = 1427,
  ruvothreads__otherConnTmoCancel = 1476,
  ruvothreads__otherConnTmoModify = 1521,
  ruvothreads__otherConnGetType = 1578,
  ruvothreads__otherConnGetName = 1689,
  ruvothreads__getNameNone = 1698,
};

// A request as the handlers see it.
struct RuvoRequest {
  int socket;
  uint8_t* message;
  uint32_t length;
  RuvoThreadData* caller;
  bool callerHere;  // the caller belongs to the connection the request came on
};

// Finds and counts the caller (ruvothreads__counters: not counted); false: no
// such process, the request is ignored.
bool ruvothreads__takeRequest(RuvoRequest& request, int socket, uint8_t* message, uint32_t length,
                              ruvothreads__Counter counter);

// The module an answer goes to: the caller's, or for a caller of another
// connection the requesting connection's.
uint32_t ruvothreads__answerModule(const RuvoRequest& request);

// An answer of spid, result, errno and one value (bytes 48..63).
void ruvothreads__answer(const RuvoRequest& request, uint32_t type, uint32_t result, int errNo, uint32_t value = 0);
// An answer carrying a signal descriptor at bytes 64..95.
void ruvothreads__answerSig(const RuvoRequest& request, uint32_t type, uint32_t result, int errNo,
                            const ifSignal& sig);

// The course of a request with a fixed record: a short message is refused
// (EINVAL), a caller of another connection gets otherConn, else the service
// runs with the record and gives the result.
template <class Rec, class Service>
uint32_t ruvothreads__serve(const RuvoRequest& request, uint32_t otherConn, int* err, Service service) {
  *err = 0;
  Rec rec;
  if (!ruvoProtocol__read(request.message, request.length, rec)) {
    *err = EINVAL;
    return __LINE__;
  }
  if (!request.callerHere) return otherConn;
  return uint32_t(service(rec));
}
