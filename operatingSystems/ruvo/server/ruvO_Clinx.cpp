#include "ruvO_Clinx.h"

#include <arpa/inet.h>
#include <cstring>

#include "runSettings.h"
#include "ruvOCsd.h"
#include "ruvOCsdBase.h"
#include "ruvOCsd_pieces.h"
#include "ruvoCliSerRand.h"
#include "ruvocliserbase.h"
#include "ruvocliserprint.h"
#include "ruvolhd_msg.h"
#include "ruvolhd_trace.h"
#include "ruvomemory.h"

struct RuvOClinxEntry {
  RuvOClinxEntry* next;
  RuvOClinxParams para;  // lhdConnRef 0: retired
  int activeSd;
  int outgoingSd;
  uint64_t timerNs;
  void (*timerFunc)(RuvOClinxEntry* entry);
  bool waitForPong;
  uint32_t pongCountAtPing;
  uint64_t seconds;
  uint32_t pingsReceived;
  uint32_t pongsReceived;
};

namespace {

constexpr int kEvents = 0xD0;
constexpr int kLinkErrors = 0xD1;
constexpr int kTimers = 0xD7;
constexpr uint32_t kCheckMs = 2000;
constexpr uint32_t kStopPauseMs = 120000;
constexpr uint64_t kPongLimitMs = 10000;
constexpr uint64_t kMsNs = 1000000;
constexpr uint64_t kLinkSecondNs = 1000000000;
constexpr uint32_t kSocketBits = RUVOCSD__TCP | RUVOCSD__CLIENT_SIDE | RUVOCSD__USER_LINX;
// Reads of one link socket in one pass, a header or a payload each.
constexpr int kLinkReadsPerPass = 128;

enum : int { kLinkNew = 0, kLinkHeader = 1, kLinkPayload = 2 };

// One per link socket; the socket layer frees it after the closed callback.
struct Socket {
  Socket* self;
  RuvOClinxMessage msg;
  int readState;
  RuvOCsdReadDesc read;
  RuvOClinxEntry* bound;
  bool connAccepted;  // this socket's CONN was taken: its messages go to the link handler
};

RuvOClinxEntry* firstTtodiPtr = nullptr;
int tryToOpen_Stop_CallRunning = 0;
uint64_t remainderNs = 0;

bool retired(const RuvOClinxEntry* entry) { return entry->para.lhdConnRef == 0; }

Socket* checkedSocket(void* context) {
  auto* socket = static_cast<Socket*>(context);
  if (!socket || socket->self != socket) ruvocliserbase__abort1WhileMayNotBeHappen(__FILE__, __LINE__);
  return socket;
}

void freeModuleMemory(uint8_t** p) {
  void* block = *p;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &block);
  *p = nullptr;
}

void setTimer(RuvOClinxEntry* entry, uint32_t ms, void (*func)(RuvOClinxEntry*)) {
  entry->timerNs = uint64_t(ms) * kMsNs;
  entry->timerFunc = func;
  RUVOCLISERPRINT(kTimers, "setFunc_nScounterDown time=%10u milliSec  func=0x%016lX", ms,
                  reinterpret_cast<unsigned long>(func));
}

void writeControl(const RuvOClinxEntry* entry, int sd, uint8_t type) {
  uint8_t header[RUVOLHD__CM_HEADER];
  ruvolhd__putCmControl(header, type);
  ruvOlhd_trace__('O', entry->para.lhdConnRef, sd, header, nullptr, 0);
  ruvOCsd__writePieces(sd, header, sizeof header, nullptr, 0);
}

void checkIfConnectionOk(RuvOClinxEntry* entry);

// The link's end: the link handler gets its end-of-connection notice.
void linkToPeerDiedIfActiveSd(RuvOClinxEntry* entry) {
  if (entry->activeSd == -1 || retired(entry)) return;
  RUVOCLISERPRINT(kEvents, "linkToPeerDiedIfActiveSd  %s func_data=0x%016lx", ruvOCsd_Base__sdText(entry->activeSd),
                  reinterpret_cast<unsigned long>(entry->para.handler));
  RuvOClinxMessage died{};
  died.lhdConnRef = entry->para.lhdConnRef;
  died.record = entry->para.record;
  died.entry = entry;
  died.sd = entry->activeSd;
  died.seq = 'd';
  ruvolhd__putCmControl(died.header, RUVOLHD__CM_DIED);
  entry->activeSd = -1;
  entry->pingsReceived = 0;
  entry->pongsReceived = 0;
  entry->para.handler(&died);
  if (died.payload) freeModuleMemory(&died.payload);
  setTimer(entry, kCheckMs, checkIfConnectionOk);
}

void connectNowToPeer(RuvOClinxEntry* entry);

// Random, so that two servers that connected at once try apart next time.
uint32_t connectDelayMs() {
  int32_t random = 0;
  ruvoCliSerRand__getRand(&random);
  const uint32_t testDelayMs = runsettings__ruvoLinkDelayMs();
  if (testDelayMs == 0) return 5000 + uint32_t(random);
  return testDelayMs + uint32_t(uint64_t(testDelayMs) * uint32_t(random) / 0x7FFF);
}

void checkIfConnectionOk(RuvOClinxEntry* entry) {
  if (retired(entry)) return;
  if (entry->activeSd == -1) {
    RUVOCLISERPRINT(kEvents, "checkIfConnectionOk   time=%10u milliSec  func=0x%016lX outgoingSd=%i", kCheckMs,
                    reinterpret_cast<unsigned long>(&checkIfConnectionOk), entry->outgoingSd);
    if (entry->outgoingSd == -1) {
      setTimer(entry, connectDelayMs(), connectNowToPeer);
    } else {
      setTimer(entry, kCheckMs, checkIfConnectionOk);
    }
    return;
  }
  uint64_t elapsedMs = entry->seconds * 1000;
  if (entry->waitForPong) {
    RUVOCLISERPRINT(kEvents, "%24s(%21s) %s  %lu>=%u waitForPong=%u", "checkIfConnectionOk", " ",
                    ruvOCsd_Base__sdText(entry->activeSd), static_cast<unsigned long>(elapsedMs),
                    unsigned(kPongLimitMs), unsigned(entry->waitForPong));
    if (elapsedMs > kPongLimitMs - 1) {
      entry->seconds = 0;
      if (entry->pongsReceived == entry->pongCountAtPing) {
        int sd = entry->activeSd;
        linkToPeerDiedIfActiveSd(entry);
        ruvOCsd__close(sd);
        entry->waitForPong = false;
      }
    }
    if (entry->pongsReceived != entry->pongCountAtPing) entry->waitForPong = false;
    return;
  }
  RUVOCLISERPRINT(kEvents, "%24s(%21s) %s  %lu>=%u waitForPong=%u", "checkIfConnectionOk", " ",
                  ruvOCsd_Base__sdText(entry->activeSd), static_cast<unsigned long>(elapsedMs),
                  entry->para.supervisionMs, unsigned(entry->waitForPong));
  if (elapsedMs >= entry->para.supervisionMs) {
    entry->seconds = 0;
    writeControl(entry, entry->activeSd, RUVOLHD__CM_PING);
    entry->waitForPong = true;
    entry->pongCountAtPing = entry->pongsReceived;
  }
}

Socket* newSocketContext() {
  auto* socket =
      static_cast<Socket*>(ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, sizeof(Socket)));
  socket->self = socket;
  return socket;
}

// Opens sd (-1: a new outgoing connect) through the socket layer; the layer
// owns the context from a successful open on.
int openSocket(int sd, uint32_t ipv4, uint16_t port) {
  Socket* socket = newSocketContext();
  RuvOCsdConnectParams params{};
  params.ctrlBits = kSocketBits;
  params.ipv4 = ipv4;
  params.port = port;
  params.user = socket;
  params.openReady = ruvO_Clinx__In_OpenReady;
  params.connect = ruvO_Clinx__In_Connect;
  params.readyForRead = ruvO_Clinx__In_ReadyFor_Read;
  params.closed = ruvO_Clinx__In_Closed;
  params.reuseAddr = 1;
  params.nonBlocking = 1;
  int ret = ruvOCsd__openConnect(sd, &params);
  if (ret != 0) {
    void* p = socket;
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
  }
  return ret;
}

void connectNowToPeer(RuvOClinxEntry* entry) {
  if (entry->para.port == 0 || entry->activeSd != -1) return;
  if (entry->outgoingSd != -1) {
    ruvOCsd__close(entry->outgoingSd);
    entry->outgoingSd = -1;
  }
  if (retired(entry)) {
    RUVOCLISERPRINT(kLinkErrors, "(ttodiPtr->para.lhdConnRef == RUVO__REF_INVALID)");
    return;
  }
  RUVOCLISERPRINT(kEvents, "connectNowToPeer      time=%10u milliSec  func=0x%016lX", 0u,
                  reinterpret_cast<unsigned long>(&connectNowToPeer));
  openSocket(-1, entry->para.ipv4, entry->para.port);
}

RuvOClinxEntry* entryWithPeer(uint32_t ipv4) {
  for (RuvOClinxEntry* entry = firstTtodiPtr; entry; entry = entry->next) {
    if (!retired(entry) && entry->para.ipv4 == ipv4) return entry;
  }
  return nullptr;
}

RuvOClinxEntry* entryWithRef(uint32_t lhdConnRef) {
  for (RuvOClinxEntry* entry = firstTtodiPtr; entry; entry = entry->next) {
    if (entry->para.lhdConnRef == lhdConnRef) return entry;
  }
  return nullptr;
}

// The peer's IPv4 address of a link connection socket; false when it has none.
bool peerOf(int sd, RuvOCsdAddress* peer) {
  uint32_t bits = ruvOCsd__getCtrlBitsWithSd(sd);
  if (bits == RUVOCSD__NO_RECORD || !(bits & RUVOCSD__CONNECTION)) return false;
  ruvOCsd__getpeername(sd, peer);
  return peer->status == '4';
}

bool isConn(const uint8_t* header) {
  uint8_t conn[RUVOLHD__CM_HEADER];
  ruvolhd__putCmControl(conn, RUVOLHD__CM_CONN);
  return std::memcmp(header, conn, 4) == 0 && std::memcmp(header + 8, conn + 8, 6) == 0;
}

// Until a CONN is taken on a socket its messages come here.
void linxFirstIncData(Socket* socket) {
  RuvOClinxEntry* entry = socket->bound;
  RuvOClinxMessage* msg = &socket->msg;
  ruvOlhd_trace__('I', entry->para.lhdConnRef, msg->sd, msg->header, msg->payload, msg->payloadSize);
  if (entry->activeSd != -1) {
    RUVOCLISERPRINT(kLinkErrors, "%24s(%21s) %s there is already a active %s", "linxFirstIncData", " ",
                    ruvOCsd_Base__sdText(msg->sd), ruvOCsd_Base__sdText(entry->activeSd));
    ruvOCsd__close(msg->sd);
    return;
  }
  if (!isConn(msg->header)) {
    if (msg->kind == 'c') ruvOCsd__close(msg->sd);
    return;
  }
  entry->activeSd = msg->sd;
  entry->seconds = 0;
  entry->waitForPong = false;
  setTimer(entry, kCheckMs, checkIfConnectionOk);
  if (msg->kind == 'a') writeControl(entry, msg->sd, RUVOLHD__CM_CONN);
  socket->connAccepted = true;
  entry->para.handler(msg);
}

void passOn(Socket* socket) {
  RuvOClinxEntry* entry = socket->bound;
  RuvOClinxMessage* msg = &socket->msg;
  if (!retired(entry)) {
    msg->lhdConnRef = entry->para.lhdConnRef;
    msg->record = entry->para.record;
    msg->entry = entry;
    if (socket->connAccepted) {
      entry->para.handler(msg);
    } else {
      linxFirstIncData(socket);
    }
  }
  if (msg->payload) freeModuleMemory(&msg->payload);
  msg->payloadSize = 0;
  msg->seq = 'n';
}

void controlMessage(Socket* socket) {
  RuvOClinxEntry* entry = socket->bound;
  const uint8_t* header = socket->msg.header;
  switch (header[0]) {
    case RUVOLHD__CM_CONN:
    case RUVOLHD__CM_UDATA:
      passOn(socket);
      return;
    case RUVOLHD__CM_PING:
      ruvOlhd_trace__('I', entry->para.lhdConnRef, socket->msg.sd, header, nullptr, 0);
      if (ruvolhd__isCmControl(header, RUVOLHD__CM_PING)) {
        ++entry->pingsReceived;
        writeControl(entry, socket->msg.sd, RUVOLHD__CM_PONG);
      }
      break;
    case RUVOLHD__CM_PONG:
      ruvOlhd_trace__('I', entry->para.lhdConnRef, socket->msg.sd, header, nullptr, 0);
      if (ruvolhd__isCmControl(header, RUVOLHD__CM_PONG)) ++entry->pongsReceived;
      break;
    default:
      break;
  }
  socket->msg.seq = 'n';
}

// Binds a socket's context to the entry of its peer on its first data; false
// when no entry has that peer.
bool bind(int sd, Socket* socket) {
  RuvOCsdAddress peer{};
  if (!peerOf(sd, &peer)) return false;
  RuvOClinxEntry* entry = entryWithPeer(peer.ipv4);
  if (!entry) return false;
  socket->bound = entry;
  socket->msg.sd = sd;
  socket->msg.kind = (ruvOCsd__getCtrlBitsWithSd(sd) & RUVOCSD__ACCEPTED) ? 'a' : 'c';
  socket->msg.ipv4 = peer.ipv4;
  socket->msg.port = peer.port;
  socket->msg.seq = '1';
  socket->readState = kLinkHeader;
  return true;
}

// One step once the wanted bytes are in; false when the socket is given up.
bool advance(int sd, Socket* socket) {
  RuvOCsdReadDesc& read = socket->read;
  if (socket->readState == kLinkHeader) {
    std::memcpy(socket->msg.header, read.buffer, RUVOLHD__CM_HEADER);
    read.have = 0;
    uint32_t size = ruvolhd__getCm(socket->msg.header).size;
    if (size == 0) {
      if (!retired(socket->bound)) controlMessage(socket);
      return true;
    }
    if (size > RUVOCSD__MAX_READ) {
      // A payload the layer cannot read would stall the socket for good.
      RUVOCLISERPRINT(kLinkErrors, "%s payload size=%u above the read limit: closed", ruvOCsd_Base__sdText(sd), size);
      ruvOCsd__close(sd);
      return false;
    }
    socket->readState = kLinkPayload;
    read.want = size;
    return true;
  }
  if (socket->readState != kLinkPayload) ruvocliserbase__abort1WhileMayNotBeHappen(__FILE__, __LINE__);
  socket->msg.payloadSize = read.have;
  socket->msg.payload = read.buffer;
  read.buffer = nullptr;
  read.size = 0;
  read.have = 0;
  socket->readState = kLinkHeader;
  passOn(socket);
  return true;
}

}  // namespace

RuvOClinxEntry* ruvO_Clinx__tryToOpenStart(const RuvOClinxParams& params) {
  auto* entry = static_cast<RuvOClinxEntry*>(
      ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, sizeof(RuvOClinxEntry)));
  entry->para = params;
  const auto* address = reinterpret_cast<const uint8_t*>(&params.ipv4);
  RUVOCLISERPRINT(kEvents, "ruvO_Clinx__tryToOpenStart  peer address = %u.%u.%u.%u:%i", address[0], address[1],
                  address[2], address[3], int(ntohs(params.port)));
  entry->next = firstTtodiPtr;
  firstTtodiPtr = entry;
  entry->activeSd = -1;
  entry->outgoingSd = -1;
  setTimer(entry, kCheckMs, checkIfConnectionOk);
  return entry;
}

void ruvO_Clinx__tryToOpen_Stop(uint32_t lhdConnRef) {
  ++tryToOpen_Stop_CallRunning;
  if (RuvOClinxEntry* entry = lhdConnRef ? entryWithRef(lhdConnRef) : nullptr) {
    if (tryToOpen_Stop_CallRunning == 1) linkToPeerDiedIfActiveSd(entry);
    setTimer(entry, kStopPauseMs, checkIfConnectionOk);
  }
  --tryToOpen_Stop_CallRunning;
}

void ruvO_Clinx__remove(uint32_t lhdConnRef) {
  if (tryToOpen_Stop_CallRunning || lhdConnRef == 0) return;
  ++tryToOpen_Stop_CallRunning;
  if (RuvOClinxEntry* entry = entryWithRef(lhdConnRef)) {
    int sd = entry->activeSd;
    linkToPeerDiedIfActiveSd(entry);
    // The peer learns of the removal at once instead of by its supervision.
    if (sd != -1) ruvOCsd__close(sd);
    entry->para = RuvOClinxParams{};
  }
  --tryToOpen_Stop_CallRunning;
}

void ruvO_Clinx__dataWrite(RuvOClinxEntry* entry, const void* header, uint32_t headerLength, const void* payload,
                           uint32_t payloadLength) {
  if (!entry || entry->activeSd == -1) return;
  ruvOCsd__writePieces(entry->activeSd, header, headerLength, payload, payloadLength);
}

uint64_t ruvO_CLinx__timo_update(uint64_t elapsedNs) {
  remainderNs += elapsedNs;
  uint64_t seconds = remainderNs / kLinkSecondNs;
  remainderNs %= kLinkSecondNs;
  uint64_t next = kLinkSecondNs - 1;
  for (RuvOClinxEntry* entry = firstTtodiPtr; entry; entry = entry->next) {
    entry->seconds += seconds;
    if (entry->timerNs <= elapsedNs) {
      entry->timerNs = 0;
      auto func = entry->timerFunc;
      if (func) func(entry);
      if (!entry->timerFunc || entry->timerNs == 0) setTimer(entry, kCheckMs, checkIfConnectionOk);
    } else {
      entry->timerNs -= elapsedNs;
      if (entry->timerNs < next) next = entry->timerNs;
    }
  }
  return next;
}

void ruvO_Clinx__adopt(int sd) { openSocket(sd, 0, 0); }

int ruvO_Clinx__In_OpenReady(int, void* context, uint32_t, int) {
  checkedSocket(context);
  return 0;
}

void ruvO_Clinx__In_Connect(int sd, void* context) {
  checkedSocket(context);
  RuvOCsdAddress peer{};
  RuvOClinxEntry* entry = peerOf(sd, &peer) ? entryWithPeer(peer.ipv4) : nullptr;
  if (!entry) {
    ruvOCsd__close(sd);
    return;
  }
  setTimer(entry, kCheckMs, checkIfConnectionOk);
  bool accepted = ruvOCsd__getCtrlBitsWithSd(sd) & RUVOCSD__ACCEPTED;
  if (!accepted && entry->activeSd == -1) {
    writeControl(entry, sd, RUVOLHD__CM_CONN);
    entry->outgoingSd = sd;
  }
}

void ruvO_Clinx__In_ReadyFor_Read(int sd, void* context) {
  Socket* socket = checkedSocket(context);
  if (socket->readState == kLinkNew && !bind(sd, socket)) {
    ruvOCsd__close(sd);
    return;
  }
  RuvOCsdReadDesc& read = socket->read;
  // A peer that writes without pause must not keep the other sockets
  // waiting: what is left stays readable for the next pass.
  for (int reads = 0; read.error == 0 && reads < kLinkReadsPerPass; ++reads) {
    if (read.want == 0) read.want = RUVOLHD__CM_HEADER;
    ruvOCsd__data_Read(__FILE__, __LINE__, sd, &read);
    if (read.error || read.want) return;
    if (!advance(sd, socket)) return;
  }
}

void ruvO_Clinx__In_Closed(int sd, void* context) {
  Socket* socket = checkedSocket(context);
  RUVOCLISERPRINT(kEvents, "ruvO_Clinx__In_Closed  %s ", ruvOCsd_Base__sdText(sd));
  for (RuvOClinxEntry* entry = firstTtodiPtr; entry; entry = entry->next) {
    if (retired(entry)) continue;
    if (entry->outgoingSd == sd) {
      RUVOCLISERPRINT(kEvents, "ruvO_Clinx__In_Closed  %s match outgoingSd", ruvOCsd_Base__sdText(sd));
      entry->outgoingSd = -1;
    }
    if (entry->activeSd == sd) {
      RUVOCLISERPRINT(kEvents, "ruvO_Clinx__In_Closed  %s match activeSd", ruvOCsd_Base__sdText(sd));
      linkToPeerDiedIfActiveSd(entry);
    }
  }
  ruvOCsd__freeReadDesc(&socket->read);
  if (socket->msg.payload) freeModuleMemory(&socket->msg.payload);
  socket->self = nullptr;
}
