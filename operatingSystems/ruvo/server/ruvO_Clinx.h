#pragma once
// Link connections: one TCP connection kept alive per started link. Connects
// out and accepts the peer's connects, settles on one socket with CONN,
// supervises it with PING and PONG, reconnects after a random delay, and
// hands every complete message to the link handler.

#include <cstdint>

struct RuvOClinxEntry;

// One complete message read from a link socket.
struct RuvOClinxMessage {
  uint32_t lhdConnRef;
  void* record;  // the link handler's connection record
  RuvOClinxEntry* entry;
  int sd;
  char kind;  // 'a' accepted, 'c' connected by this server
  uint32_t ipv4;
  uint16_t port;
  char seq;  // '1' first message of the socket, 'n' later, 'd' end of the connection
  uint8_t header[16];
  uint32_t payloadSize;
  uint8_t* payload;  // module memory; whoever keeps it clears the pointer
};

typedef void (*RuvOClinxHandler)(RuvOClinxMessage* message);

struct RuvOClinxParams {
  uint32_t lhdConnRef;
  void* record;
  uint32_t ipv4;  // network byte order
  uint16_t port;  // network byte order
  RuvOClinxHandler handler;
  uint32_t supervisionMs;
};

// Starts a new entry: supervision every 2 s, connects after a random delay.
RuvOClinxEntry* ruvO_Clinx__tryToOpenStart(const RuvOClinxParams& params);
// The link's end is processed and the entry pauses for 120 s.
void ruvO_Clinx__tryToOpen_Stop(uint32_t lhdConnRef);
// The link's end is processed and the entry is retired for good.
void ruvO_Clinx__remove(uint32_t lhdConnRef);
// Header and payload (may be empty) as one write to the active socket;
// dropped without an active socket.
void ruvO_Clinx__dataWrite(RuvOClinxEntry* entry, const void* header, uint32_t headerLength, const void* payload,
                           uint32_t payloadLength);
// Runs the entry timers; nanoseconds until the next one.
uint64_t ruvO_CLinx__timo_update(uint64_t elapsedNs);

// An accepted link socket.
void ruvO_Clinx__adopt(int sd);

int ruvO_Clinx__In_OpenReady(int sd, void* context, uint32_t ctrlBits, int error);
void ruvO_Clinx__In_Connect(int sd, void* context);
void ruvO_Clinx__In_ReadyFor_Read(int sd, void* context);
void ruvO_Clinx__In_Closed(int sd, void* context);

// Link listener on "SerLinxBindToIpV4Addr":"SerLinxBindToPortNo".
void ruvO_Llinx__init();
void ruvO_Llinx__openListenerTry();
void ruvO_Llinx__postSelectTimerDown();
