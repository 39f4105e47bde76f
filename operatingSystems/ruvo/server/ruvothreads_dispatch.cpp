// Dispatch of the requests that arrive from modules, and the end of a
// module's connection.

#include <cstring>

#include "ruvoProtocol.h"
#include "ruvolhd.h"
#include "ruvologger.h"
#include "ruvomain.h"
#include "ruvothreads_request.h"

namespace {

typedef int (*Handler)(int socket, uint8_t* message, uint32_t length);

struct Route {
  uint8_t type;
  const char* name;
  Handler handler;
  uint32_t traceBit;    // of the client-to-server trace mask
  uint32_t markOffset;  // the server's kind mark in the request, 0: none
  uint32_t mark;
};

// The marks land in the flags word of each request's signal descriptor.
const Route routes[] = {
    {CS_INIT, "ruvothreads__init", ruvothreads__init, 0x1, 0, 0},
    {CS_OPEN, "ruvothreads__open", ruvothreads__open, 0x4, 0, 0},
    {CS_CLOSE, "ruvothreads__clos", ruvothreads__clos, 0x8, 0, 0},
    {CS_SEND, "ruvothreads__send", ruvothreads__send, 0x10, 88, 0x40},
    {CS_SEND_NOWAIT, "ruvothreads__send", ruvothreads__send, 0x10, 88, 0x40},
    {CS_RECEIVE, "ruvothreads__recv", ruvothreads__recv, 0x20, 0, 0},
    {CS_HUNT, "ruvothreads__hunt", ruvothreads__hunt, 0x100, 88, 0x20},
    {CS_HUNT_NOWAIT, "ruvothreads__hunt", ruvothreads__hunt, 0x100, 88, 0x20},
    // An attach request ends with its descriptor: its mark would lie behind the message.
    {CS_ATTACH, "ruvothreads__attach", ruvothreads__attach, 0x400, 0, 0},
    {CS_DETACH, "ruvothreads__detach", ruvothreads__detach, 0x800, 0, 0},
    {CS_TMO_REQUEST, "ruvothreads__tmoR", ruvothreads__tmoR, 0x1000, 80, 0x80},
    {CS_TMO_CANCEL, "ruvothreads__tmoC", ruvothreads__tmoC, 0x2000, 0, 0},
    {CS_TMO_MODIFY, "ruvothreads__tmoM", ruvothreads__tmoM, 0x4000, 0, 0},
    {CS_GETSPIDTYPE, "ruvothreads__gspt", ruvothreads__gspt, 0x10000, 0, 0},
    {CS_GETOWNER, "ruvothreads__gown", ruvothreads__gown, 0x20000, 0, 0},
    {CS_GET_NAME, "ruvothreads__gspn", ruvothreads__gspn, 0x40000, 0, 0},
    {CS_CREATECONNECTION, "ruvolhd__createConnection", ruvolhd__createConnection, 0, 0, 0},
    {CS_CREATELINK, "ruvolhd__createLink", ruvolhd__createLink, 0, 0, 0},
    {CS_DB_LIST, "ruvodb__list", ruvodb__list, 0, 0, 0},
    {CS_REMOVELINKANDCONNECTIONS, "ruvolhd__removeLinkAndConnections", ruvolhd__removeLinkAndConnections, 0, 0, 0},
};

}  // namespace

void ruvomain__recvdata(int socket, void*, uint8_t* message) {
  uint32_t word0;
  std::memcpy(&word0, message, sizeof word0);
  uint32_t length = ruvoProtocol__totalLength(word0);
  uint8_t type = ruvoProtocol__requestType(word0);
  for (const Route& route : routes) {
    if (route.type != type) continue;
    if (route.markOffset && length >= route.markOffset + 4) {
      std::memcpy(message + route.markOffset, &route.mark, sizeof route.mark);
    }
    if (ruvologger__TRA_CS & route.traceBit) ruvologger__tra_cs(__FILE_NAME__, __LINE__, message, length);
    ruvologger__in_mesg(route.name, route.handler, socket, message, length);
    return;
  }
  // Other types are dropped unanswered.
}

void ruvomain__recvClosed(int socket) { ruvothreads__closeWhileSdClosed(socket); }
