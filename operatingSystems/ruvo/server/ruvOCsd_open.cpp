#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "ruvOCsdBase.h"
#include "ruvOCsd_internal.h"
#include "ruvocliserbase.h"
#include "ruvomemory.h"

namespace {

constexpr socklen_t kUdsAddressLength = 110;
constexpr int kBacklog = 8;

bool validBits(uint32_t bits) {
  bool tcp = bits & RUVOCSD__TCP;
  bool uds = bits & RUVOCSD__UDS;
  return bits != 0 && tcp != uds;
}

void traceOpenFailure(int code, const RuvOCsdRecord* record, uint32_t bits, uint16_t port) {
  const char* label = record ? record->label : "";
  if (bits & RUVOCSD__TCP) {
    RUVOCSD_TRACE("call func %-8s: %s eLine=%4i %-24s port=%u", "open", strerror(errno), code, label,
                  unsigned(ntohs(port)));
  } else {
    RUVOCSD_TRACE("call func %-8s: %s eLine=%4i %-24s", "open", strerror(errno), code, label);
  }
}

// Releases a socket whose open failed, with its record if one was made.
int failOpen(int code, int sd, RuvOCsdRecord* record, uint32_t bits, uint16_t port) {
  traceOpenFailure(code, record, bits, port);
  if (record) {
    record->closed = 1;
    ruvOCsd__retire(record);
  } else if (sd >= 0) {
    ruvOCsd_Base__free(__FILE__, __LINE__, &sd);
  }
  return code;
}

int setOptions(int sd, int reuseAddr, int nonBlocking, int reuseCode, int nbioOnCode, int nbioOffCode) {
  int reuse = reuseAddr ? 1 : 0;
  if (setsockopt(sd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0) return reuseCode;
  int nbio = nonBlocking ? 1 : 0;
  if (ioctl(sd, FIONBIO, &nbio) != 0) return nonBlocking ? nbioOnCode : nbioOffCode;
  return 0;
}

void fillAddress(sockaddr_in& address, uint32_t ipv4, uint16_t port) {
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = ipv4;
  address.sin_port = port;
}

// An earlier outgoing connection to the same address and port goes first.
void dropOutgoing(uint32_t ipv4, uint16_t port) {
  ruvOCsd__forEach([&](RuvOCsdRecord* r) {
    uint32_t bits = r->ctrlBits;
    if (!(bits & RUVOCSD__CONNECTION) || (bits & RUVOCSD__ACCEPTED)) return;
    if (r->connection.ipv4 != ipv4 || r->connection.port != port) return;
    r->closed = 1;
    if (!r->connection.connect && r->connection.closed) {
      RuvOCsdClosed closed = r->connection.closed;
      r->connection.closed = nullptr;
      RUVOCSD_TRACE("%s %-24s func__connectClosed CLOSED", ruvOCsd_Base__sdText(r->sd), r->label);
      closed(r->sd, r->user);
    }
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &r->user);
    r->connection.ipv4 = 0;
    r->connection.port = 0;
    ruvOCsd__retire(r);
  });
}

}  // namespace

int ruvOCsd__openListener(const RuvOCsdListenerParams* params) {
  if (!params || !params->openReady || !params->accept || !params->closed || !validBits(params->ctrlBits)) {
    ruvocliserbase__abort1WhileParaInvalid(__FILE__, __LINE__);
  }
  bool uds = params->ctrlBits & RUVOCSD__UDS;
  if (uds) {
    if (!params->udsPath) ruvocliserbase__abort1WhilePtrIsNULL(__FILE__, __LINE__);
    if (unlink(params->udsPath) != 0 && errno != ENOENT) {
      return failOpen(RUVOCSD__E_UDS_UNLINK, -1, nullptr, params->ctrlBits, 0);
    }
  }
  int sd = uds ? ruvOCsd_Base__socket(__FILE__, __LINE__, AF_UNIX, SOCK_STREAM, 0)
               : ruvOCsd_Base__socket(__FILE__, __LINE__, AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (sd < 0) return failOpen(RUVOCSD__E_LISTENER_SOCKET, -1, nullptr, params->ctrlBits, params->port);
  if (!ruvOCsd__fitsSelectSets(sd)) {
    return failOpen(RUVOCSD__E_LISTENER_RECORD, sd, nullptr, params->ctrlBits, params->port);
  }
  uint32_t bits = (params->ctrlBits & ~RUVOCSD__CONNECTION) | RUVOCSD__LISTENER;
  RuvOCsdRecord* record = ruvOCsd__makeRecord(sd, bits);
  record->isListener = true;
  int code = setOptions(sd, params->reuseAddr, params->nonBlocking, RUVOCSD__E_LISTENER_REUSE,
                        RUVOCSD__E_LISTENER_NBIO_ON, RUVOCSD__E_LISTENER_NBIO_OFF);
  if (code) return failOpen(code, sd, record, bits, params->port);

  int bound;
  if (uds) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(params->udsPath) >= sizeof address.sun_path) {
      return failOpen(RUVOCSD__E_BIND, sd, record, bits, 0);
    }
    std::strcpy(address.sun_path, params->udsPath);
    bound = bind(sd, reinterpret_cast<sockaddr*>(&address), kUdsAddressLength);
  } else {
    sockaddr_in address;
    fillAddress(address, params->ipv4, params->port);
    char dotted[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address.sin_addr, dotted, sizeof dotted);
    RUVOCSD_TRACE("%s %-24s    bind to peer %s:%u", ruvOCsd_Base__sdText(sd), record->label, dotted,
                  unsigned(ntohs(params->port)));
    bound = bind(sd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  if (bound != 0) return failOpen(RUVOCSD__E_BIND, sd, record, bits, params->port);
  if (listen(sd, kBacklog) != 0) return failOpen(RUVOCSD__E_LISTEN, sd, record, bits, params->port);

  record->listener = *params;
  ruvOCsd__enter(record);
  ruvOCsd__addToSet(record, false);
  record->user = params->user;
  if (!record->user) return failOpen(RUVOCSD__E_LISTENER_NO_USER, sd, record, bits, params->port);
  RuvOCsdOpenReady openReady = record->listener.openReady;
  record->listener.openReady = nullptr;
  code = openReady(sd, record->user, bits, 0);
  if (code) return failOpen(code, sd, record, bits, params->port);
  return 0;
}

int ruvOCsd__openConnect(int sd, const RuvOCsdConnectParams* params) {
  if (!params || !params->openReady || !params->connect || !params->readyForRead || !params->closed ||
      !validBits(params->ctrlBits)) {
    ruvocliserbase__abort1WhileParaInvalid(__FILE__, __LINE__);
  }
  bool outgoing = sd == -1;
  uint32_t bits = params->ctrlBits & ~RUVOCSD__LISTENER;
  if (outgoing) {
    dropOutgoing(params->ipv4, params->port);
    sd = ruvOCsd_Base__socket(__FILE__, __LINE__, AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (sd < 0) return failOpen(RUVOCSD__E_CONNECT_SOCKET, -1, nullptr, bits, params->port);
    bits = (bits | RUVOCSD__CONNECTION) & ~RUVOCSD__ACCEPTED;
  } else {
    bits |= RUVOCSD__CONNECTION | RUVOCSD__ACCEPTED;
  }
  // A descriptor the select sets cannot hold is refused, never watched.
  if (!ruvOCsd__fitsSelectSets(sd)) return failOpen(RUVOCSD__E_CONNECT_RECORD, sd, nullptr, bits, params->port);
  RuvOCsdRecord* record = ruvOCsd__makeRecord(sd, bits);
  int code = setOptions(sd, params->reuseAddr, params->nonBlocking, RUVOCSD__E_CONNECT_REUSE,
                        RUVOCSD__E_CONNECT_NBIO_ON, RUVOCSD__E_CONNECT_NBIO_OFF);
  if (code) return failOpen(code, sd, record, bits, params->port);

  bool connectedAtOnce = false;
  if (outgoing) {
    sockaddr_in address;
    fillAddress(address, params->ipv4, params->port);
    char dotted[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address.sin_addr, dotted, sizeof dotted);
    RUVOCSD_TRACE("#### call connect to  %s:%i", dotted, int(ntohs(params->port)));
    if (connect(sd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      if (errno != EINPROGRESS && errno != EAGAIN) {
        ruvOCsd__setError(record, -1, __LINE__);
        RUVOCSD_TRACE("%s %-24s connect errNo=%i %s", ruvOCsd_Base__sdText(sd), record->label, errno,
                      strerror(errno));
        connectedAtOnce = true;
      }
    } else {
      connectedAtOnce = true;
    }
  }

  record->connection = *params;
  ruvOCsd__enter(record);
  record->user = params->user;
  if (!record->user) return failOpen(RUVOCSD__E_CONNECT_NO_USER, sd, record, bits, params->port);
  RuvOCsdOpenReady openReady = record->connection.openReady;
  record->connection.openReady = nullptr;
  code = openReady(sd, record->user, bits, 0);
  if (code) return failOpen(code, sd, record, bits, params->port);

  ruvOCsd__addToSet(record, true);
  ruvOCsd__addToSet(record, false);
  if (connectedAtOnce) {
    ruvOCsd__connectStep(record);
    ruvOCsd__removeFromSet(record, true);
  }
  return 0;
}

void ruvOCsd__connectStep(RuvOCsdRecord* record) {
  RuvOCsdConnect connect = record->connection.connect;
  if (!connect || !record->user) return;
  bool accepted = record->ctrlBits & RUVOCSD__ACCEPTED;
  if (record->ctrlBits & RUVOCSD__TCP) {
    RuvOCsdAddress peer;
    ruvOCsd__getpeername(record->sd, &peer);
    if (peer.status != '4') return;
    in_addr address{peer.ipv4};
    char dotted[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address, dotted, sizeof dotted);
    RUVOCSD_TRACE("%s %-24s %s %s:%u", ruvOCsd_Base__sdText(record->sd), record->label,
                  accepted ? "    accept peer" : "connect to peer", dotted, unsigned(ntohs(peer.port)));
  } else {
    RUVOCSD_TRACE("%s %-24s %s", ruvOCsd_Base__sdText(record->sd), record->label,
                  accepted ? "    accept peer" : "connect to peer");
  }
  record->connection.connect = nullptr;
  connect(record->sd, record->user);
}

namespace {

void getName(int sd, RuvOCsdAddress* out, bool peer) {
  if (sd == 0 || sd == -1 || !out) ruvocliserbase__abort1WhileParaInvalid(__FILE__, __LINE__);
  sockaddr_in address{};
  socklen_t length = sizeof address;
  int result = peer ? getpeername(sd, reinterpret_cast<sockaddr*>(&address), &length)
                    : getsockname(sd, reinterpret_cast<sockaddr*>(&address), &length);
  bool ok = result == 0 && address.sin_family == AF_INET;
  out->ipv4 = ok ? address.sin_addr.s_addr : 0;
  out->port = ok ? address.sin_port : 0;
  out->status = ok ? '4' : 'e';
}

}  // namespace

void ruvOCsd__getpeername(int sd, RuvOCsdAddress* out) { getName(sd, out, true); }
void ruvOCsd__getsockname(int sd, RuvOCsdAddress* out) { getName(sd, out, false); }
