#pragma once
// Messages between the kernel client library and the kernel server. Every
// message is a 48-byte header and a body, in host byte order, optionally
// followed on the stream by an appended part (a copied signal's bytes).
//
// The records below are laid out exactly as on the wire; all their fields are
// naturally aligned, so the records need no packing. A record covers a
// message's fixed part; names, filters and string areas follow it in the
// message at the offsets given by the ...Offset constants. Variable messages
// end with a few zero bytes, which the builders add.
//
// Builders return the whole message; readers take a received message and its
// length and check every length before they read (false: bad message).

#include <cstddef>
#include <cstdint>
#include <vector>

// Request types: bits 24-31 of word 0 of a client message (also written at
// byte 4).
enum : uint8_t {
  CS_INIT = 0x01,
  CS_PONG = 0x09,  // reserved, never sent
  CS_OPEN = 0x10,
  CS_CLOSE = 0x16,
  CS_SEND = 0x31,
  CS_SEND_NOWAIT = 0x32,
  CS_RECEIVE = 0x36,
  CS_HUNT = 0x48,
  CS_HUNT_NOWAIT = 0x49,
  CS_ATTACH = 0x4C,
  CS_DETACH = 0x4E,
  CS_TMO_REQUEST = 0x60,
  CS_TMO_CANCEL = 0x62,
  CS_TMO_MODIFY = 0x64,
  CS_GETSPIDTYPE = 0x66,
  CS_GETOWNER = 0x68,
  CS_GET_NAME = 0x6A,
  CS_CREATECONNECTION = 0x70,
  CS_CREATELINK = 0x72,
  CS_DB_LIST = 0x74,
  CS_REMOVELINKANDCONNECTIONS = 0x76,
  CS_DO_JOB_RESULT = 0x81,  // reserved, never sent
  CS_DO_JOB_READY = 0x82,   // reserved, never sent
};

// Server message types: the 32-bit word at byte 4 of a server message.
enum : uint32_t {
  SC_ENV = 0x02,
  SC_PING = 0x08,
  SC_OPEN = 0x11,
  SC_INFO_OPEN = 0x12,
  SC_CLOSE = 0x17,
  SC_INFO_CLOSE = 0x18,
  SC_SEND = 0x33,
  SC_RECEIVE = 0x37,
  SC_RECEIVE_TMO = 0x38,
  SC_HUNT = 0x4A,
  SC_ATTACH = 0x4D,
  SC_DETACH = 0x4F,
  SC_FREE_BUF = 0x50,
  SC_TMO_REQUEST = 0x61,
  SC_TMO_CANCEL = 0x63,
  SC_TMO_MODIFY = 0x65,
  SC_GETSPIDTYPE = 0x67,
  SC_GETOWNER = 0x69,
  SC_GET_NAME = 0x6B,
  SC_CREATECONNECTION = 0x71,
  SC_CREATELINK = 0x73,
  SC_DB_LIST = 0x75,
  SC_REMOVELINKANDCONNECTIONS = 0x77,
  SC_DO_JOB = 0x80,
  SC_TIMO_INIT = 0xF0,    // labels of the server's message trace, never sent
  SC_TIMO_UPDATE = 0xF1,
};

enum : uint32_t {
  ruvoProtocol__headerLength = 48,
  ruvoProtocol__maxLength = 64000,  // message (header and body) and appended part each
  ruvoProtocol__magic1 = 0x01020304,
  ruvoProtocol__versionMajor = 1,
  ruvoProtocol__versionMinor = 2,
  ruvoProtocol__versionPatch = 8,
  ruvoProtocol__processSlots = 1024,
  ruvoProtocol__maxHuntName = 513,  // hunt name length with its NUL
  ruvoProtocol__sendMarker = 0xEE,  // byte 99 of a send request
};
constexpr uint64_t ruvoProtocol__magic2 = 0x8182838485868788ULL;

// Send modes (byte 52 of CS_SEND), receive modes (byte 52 of CS_RECEIVE),
// hunt modes (byte 52 of CS_HUNT).
enum : uint32_t {
  ruvoProtocol__sendPlain = 1,
  ruvoProtocol__sendNamedSender = 2,
  ruvoProtocol__sendOptions = 3,
  ruvoProtocol__recvNoLimit = 1,
  ruvoProtocol__recvLimit = 2,
  ruvoProtocol__recvLimitSender = 3,
  ruvoProtocol__huntSelf = 1,
  ruvoProtocol__huntForOther = 2,
};

// Flags of a delivered descriptor and of SC_RECEIVE_TMO.
enum : uint32_t {
  ruvoProtocol__flagDelivered = 0x10000,
  ruvoProtocol__flagTimeLimit = 0x20000,
  ruvoProtocol__flagPollEmpty = 0x40000,
};

// Answer of SC_GETSPIDTYPE.
enum : uint32_t {
  ruvoProtocol__spidTypeLive = 1,
  ruvoProtocol__spidTypeNone = 5,
};

// Signal numbers the libraries make themselves, and those of the server.
enum : uint32_t {
  ruvoProtocol__sigStatusRequest = 220,
  ruvoProtocol__sigStatusAnswer = 221,
  ruvoProtocol__sigReceiveLimit = 240,
  ruvoProtocol__sigName = 241,
  ruvoProtocol__sigTimeout = 249,
  ruvoProtocol__sigHunt = 251,
  ruvoProtocol__sigAttach = 252,
};

struct ruvoProtocol__Header {
  uint32_t lengthAndType;   // 0: bits 0-23 total length, bits 24-31 request type (0 from the server)
  uint32_t msgType;         // 4
  uint32_t magic1;          // 8
  uint32_t reserved12;      // 12
  uint64_t magic2;          // 16
  uint64_t reserved24;      // 24
  uint64_t appendedAddr;    // 32: the appended part in the sender's (then the receiver's) memory
  uint32_t appendedLength;  // 40: 0 = none
  uint32_t reserved44;      // 44
};

// Signal descriptor.
struct ifSignal {
  uint64_t userAddr;   // user data in the owning program; 0 in a copied request
  uint32_t bufferId;   // 0 = copied
  uint32_t sigNo;
  uint32_t sigSize;
  uint32_t moduleRef;  // connection whose library owns the buffer
  uint32_t flags;
  uint32_t answerNo;
};

// ---- requests ----

struct ruvoCsInitRec {
  ruvoProtocol__Header hdr;
  int64_t pid;         // 48
  uint64_t zero56;     // 56
  uint32_t major;      // 64
  uint32_t minor;      // 68
  uint32_t patch;      // 72
  uint32_t ipv4;       // 76, network order
  uint32_t netmask;    // 80, network order
  uint16_t nameOffset; // 84, from byte 88
  uint16_t nameLength; // 86, with the NUL
};
constexpr size_t ruvoCsInit__nameOffset = 88;
constexpr size_t ruvoCsInit__tailLength = 6;

struct ruvoCsOpenRec {
  ruvoProtocol__Header hdr;
  uint64_t endpointHandle;  // 48: echoed in SC_OPEN
  int64_t owner;            // 56: returned by CS_GETOWNER
  uint32_t newSpid;         // 64: written by the server's link handler
  uint8_t remote;           // 68: 0, or the type 'L'/'r' of the link handler's opens
  uint8_t zero69[3];
  uint32_t lhdConnRef;      // 72
  uint32_t lhdRemoteIndex;  // 76
  uint32_t zero80;          // 80
  uint16_t nameOffset;      // 84, from byte 98
  uint16_t nameLength;      // 86, with the NUL
  uint32_t option;          // 88
  uint16_t zero92;          // 92
  uint16_t extraOffset;     // 94, from byte 98
  uint16_t extraLength;     // 96
};
constexpr size_t ruvoCsOpen__nameOffset = 98;
constexpr size_t ruvoCsOpen__tailLength = 6;

// CS_CLOSE (value 0), CS_DETACH (attach reference), CS_TMO_CANCEL (timeout
// id), CS_GETSPIDTYPE, CS_GETOWNER and CS_GET_NAME (the spid asked about).
struct ruvoCsSpidValueRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;   // 48
  uint32_t value;  // 52
};

struct ruvoCsTmoModifyRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;   // 48
  uint32_t tmoId;  // 52
  uint32_t ms;     // 56, from now
  uint32_t zero60;
};

// CS_SEND and CS_SEND_NOWAIT.
struct ruvoCsSendRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;         // 48
  uint32_t mode;         // 52
  uint32_t destSpid;     // 56
  uint32_t namedSender;  // 60: 0 = the sending endpoint
  ifSignal sig;          // 64
  uint8_t zero96[3];
  uint8_t marker;        // 99: 0xEE
  uint32_t zero100;
};

struct ruvoCsReceiveRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;         // 48
  uint32_t mode;         // 52
  uint32_t sender;       // 56: mode 3 only
  int32_t timeLimitMs;   // 60: -1 without limit
  uint32_t filterCount;  // 64: 0 = any signal
};
constexpr size_t ruvoCsReceive__filterOffset = 68;
constexpr size_t ruvoCsReceive__tailLength = 4;

// CS_HUNT and CS_HUNT_NOWAIT.
struct ruvoCsHuntRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;        // 48
  uint32_t mode;        // 52
  uint32_t otherSpid;   // 56: mode 2 only
  uint32_t zero60;
  ifSignal sig;         // 64: the hunt signal
  uint16_t nameLength;  // 96, with the NUL
};
constexpr size_t ruvoCsHunt__nameOffset = 98;
constexpr size_t ruvoCsHunt__tailLength = 6;

// CS_ATTACH (value: the spid to watch) and CS_TMO_REQUEST (value: the time in
// ms); the descriptor is the signal the server gives back later.
struct ruvoCsSpidSigRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;   // 48
  uint32_t value;  // 52
  ifSignal sig;    // 56
};

struct ruvoCsCreateConnectionRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;           // 48
  uint32_t strOffset[4];   // 52: connection name, peer address, two more
  uint32_t zero68;
  uint32_t value1;         // 72
  uint32_t value2;         // 76
  uint32_t areaLength;     // 80
};
constexpr size_t ruvoCsCreateConnection__areaOffset = 84;
constexpr size_t ruvoCsCreateConnection__tailLength = 4;

struct ruvoCsCreateLinkRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;           // 48
  uint32_t strOffset[4];   // 52: link name, two more, a list of connection names
  uint32_t areaLength;     // 68
};
constexpr size_t ruvoCsCreateLink__areaOffset = 72;
constexpr size_t ruvoCsCreateLink__tailLength = 8;

struct ruvoCsDbListRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;        // 48
  uint32_t pathOffset;  // 52
  uint32_t option;      // 56: 1
  uint32_t areaLength;  // 60
};
constexpr size_t ruvoCsDbList__areaOffset = 64;
constexpr size_t ruvoCsDbList__tailLength = 8;

struct ruvoCsRemoveLinkRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;        // 48
  uint32_t nameOffset;  // 52
  uint32_t areaLength;  // 56
};
constexpr size_t ruvoCsRemoveLink__areaOffset = 60;
constexpr size_t ruvoCsRemoveLink__tailLength = 4;

// ---- server messages ----

struct ruvoScEnvRec {
  ruvoProtocol__Header hdr;
  uint16_t one;        // 48
  uint16_t slots;      // 50
  uint32_t moduleRef;  // 52
  uint32_t major;      // 56
  uint32_t minor;      // 60
  uint32_t patch;      // 64
  uint32_t unused68;
};

struct ruvoScPingRec {
  ruvoProtocol__Header hdr;
  uint32_t moduleRef;  // 48
  uint32_t zero52;
};

struct ruvoScOpenRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;            // 48
  uint32_t ruvoSpid;        // 52: the server's own process
  uint64_t endpointHandle;  // 56
  uint64_t serverLocal;     // 64
};

struct ruvoScInfoOpenRec {
  ruvoProtocol__Header hdr;
  uint32_t slots;       // 48
  uint32_t spid;        // 52
  uint32_t moduleRef;   // 56
  uint16_t nameLength;  // 60, with the NUL
  uint16_t zero62;
};
constexpr size_t ruvoScInfoOpen__nameOffset = 64;
constexpr size_t ruvoScInfoOpen__tailLength = 9;

struct ruvoScCloseRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;    // 48
  uint32_t result;  // 52
  uint32_t errNo;   // 56
  uint32_t zero60;
  uint64_t serverLocal;  // 64
};

struct ruvoScInfoCloseRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;       // 48
  uint32_t moduleRef;  // 52
};

// SC_SEND, SC_HUNT, SC_TMO_MODIFY, SC_CREATELINK, SC_REMOVELINKANDCONNECTIONS
// (value 0), SC_ATTACH (attach reference), SC_TMO_REQUEST (timeout id),
// SC_GETSPIDTYPE (the type in result).
struct ruvoScAnswerRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;    // 48
  uint32_t result;  // 52
  uint32_t errNo;   // 56
  uint32_t value;   // 60
};

struct ruvoScGetOwnerRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;    // 48
  uint32_t result;  // 52
  int64_t owner;    // 56
};

// SC_RECEIVE, SC_RECEIVE_TMO (flags and answer number in the descriptor's
// place), SC_DETACH and SC_TMO_CANCEL (the signal given back).
struct ruvoScSigAnswerRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;      // 48
  uint32_t result;    // 52
  uint32_t errNo;     // 56
  uint32_t spidFrom;  // 60: SC_RECEIVE only
  ifSignal sig;       // 64
};

struct ruvoScFreeBufRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;  // 48
  uint32_t zero52;
  ifSignal sig;   // 56
};

struct ruvoScGetNameRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;        // 48
  uint32_t result;      // 52
  uint32_t errNo;       // 56
  uint16_t nameLength;  // 60, with the NUL; 0 = unknown spid
};
constexpr size_t ruvoScGetName__nameOffset = 62;

// SC_CREATECONNECTION and SC_DB_LIST.
struct ruvoScStringListRec {
  ruvoProtocol__Header hdr;
  uint32_t spid;         // 48
  uint32_t areaLength;   // 52
  uint32_t listOffset;   // 56, from byte 72
  uint32_t result;       // 60
  uint32_t errNo;        // 64
  uint32_t areaLength2;  // 68
};
constexpr size_t ruvoScStringList__areaOffset = 72;
constexpr size_t ruvoScStringList__tailLength = 8;

struct ruvoScDoJobRec {
  ruvoProtocol__Header hdr;
  uint32_t moduleRef;  // 48
  uint32_t jobNo;      // 52: 1 memory check and buffer report
  uint32_t value[3];   // 56, 60, 64
  uint32_t unused68;
};

// ---- framing ----

inline uint32_t ruvoProtocol__totalLength(uint32_t word0) { return word0 & 0xFFFFFF; }
inline uint8_t ruvoProtocol__requestType(uint32_t word0) { return static_cast<uint8_t>(word0 >> 24); }
// A total length the stream may carry: more than the header, at most 64000.
bool ruvoProtocol__totalLengthValid(uint32_t total);
bool ruvoProtocol__appendedLengthValid(uint32_t length);

void ruvoProtocol__setRequestHeader(ruvoProtocol__Header& hdr, uint8_t type, uint32_t totalLength);
void ruvoProtocol__setServerHeader(ruvoProtocol__Header& hdr, uint32_t type, uint32_t totalLength);

// A fixed-length record as a zeroed request or server message of its own size.
template <class T>
T ruvoProtocol__request(uint8_t type) {
  T rec{};
  ruvoProtocol__setRequestHeader(rec.hdr, type, sizeof(T));
  return rec;
}
template <class T>
T ruvoProtocol__serverMsg(uint32_t type) {
  T rec{};
  ruvoProtocol__setServerHeader(rec.hdr, type, sizeof(T));
  return rec;
}

// SC_ENV, the server's greeting to a module that connected: its process
// slots, the module's reference and this protocol's version.
ruvoScEnvRec ruvoProtocol__scEnv(uint16_t slots, uint32_t moduleRef);

// The message bytes of a record whose header gives its length (at most the
// record's size).
std::vector<uint8_t> ruvoProtocol__bytes(const void* rec, size_t recSize);
template <class T>
std::vector<uint8_t> ruvoProtocol__bytes(const T& rec) {
  return ruvoProtocol__bytes(&rec, sizeof(T));
}

// Copies the record out of a received message; false when the message is
// shorter than the record.
bool ruvoProtocol__readRecord(const void* msg, size_t length, void* rec, size_t recSize);
template <class T>
bool ruvoProtocol__read(const void* msg, size_t length, T& rec) {
  return ruvoProtocol__readRecord(msg, length, &rec, sizeof(T));
}

// ---- builders of the variable messages (an empty vector: a part too long) ----

// Version 1.2.8.
std::vector<uint8_t> ruvoProtocol__csInit(int64_t pid, uint32_t ipv4, uint32_t netmask, const char* moduleName);
std::vector<uint8_t> ruvoProtocol__csOpen(uint64_t endpointHandle, int64_t owner, uint32_t option, const char* name);
std::vector<uint8_t> ruvoProtocol__csReceive(uint32_t spid, uint32_t mode, uint32_t sender, int32_t timeLimitMs,
                                             const uint32_t* filter, uint32_t filterCount);
// type CS_HUNT or CS_HUNT_NOWAIT; a name longer than 512 characters is refused.
std::vector<uint8_t> ruvoProtocol__csHunt(uint8_t type, uint32_t spid, uint32_t mode, uint32_t otherSpid,
                                          const ifSignal& sig, const char* name);
// Missing strings (null) are sent empty; connectionNames is a string list
// (strings ended by an empty one), null for an empty list.
std::vector<uint8_t> ruvoProtocol__csCreateConnection(uint32_t spid, const char* const strings[4], uint32_t value1,
                                                      uint32_t value2);
std::vector<uint8_t> ruvoProtocol__csCreateLink(uint32_t spid, const char* const strings[3],
                                                const char* connectionNames);
std::vector<uint8_t> ruvoProtocol__csDbList(uint32_t spid);  // path "rlnh", option 1
std::vector<uint8_t> ruvoProtocol__csRemoveLink(uint32_t spid, const char* linkName);

// The send request for a signal; a copied one (sig.bufferId 0) carries the
// user data as its appended part, whose address goes to byte 32.
ruvoCsSendRec ruvoProtocol__csSend(uint8_t type, uint32_t spid, uint32_t mode, uint32_t destSpid,
                                   uint32_t namedSender, const ifSignal& sig, const void* userData);

std::vector<uint8_t> ruvoProtocol__scInfoOpen(uint32_t spid, uint32_t moduleRef, const char* name);
// name null: the unknown-spid answer (name length 0).
std::vector<uint8_t> ruvoProtocol__scGetName(uint32_t spid, uint32_t result, uint32_t errNo, const char* name);
// list: the string-list bytes with their two closing NULs, listLength bytes.
std::vector<uint8_t> ruvoProtocol__scStringList(uint32_t type, uint32_t spid, uint32_t result, uint32_t errNo,
                                                const char* list, uint32_t listLength);

// ---- readers of the variable messages ----
// Each checks the fixed record, then that the variable part lies inside the
// message and that every text ends with its NUL inside its declared length.

bool ruvoProtocol__readCsInit(const void* msg, size_t length, ruvoCsInitRec& rec, const char*& moduleName);
bool ruvoProtocol__readCsOpen(const void* msg, size_t length, ruvoCsOpenRec& rec, const char*& name);
// filter: the accepted signal numbers, filterCount of them.
bool ruvoProtocol__readCsReceive(const void* msg, size_t length, ruvoCsReceiveRec& rec, std::vector<uint32_t>& filter);
bool ruvoProtocol__readCsHunt(const void* msg, size_t length, ruvoCsHuntRec& rec, const char*& name);
bool ruvoProtocol__readCsCreateConnection(const void* msg, size_t length, ruvoCsCreateConnectionRec& rec,
                                          const char* strings[4]);
// strings[3] is the string list of connection names.
bool ruvoProtocol__readCsCreateLink(const void* msg, size_t length, ruvoCsCreateLinkRec& rec, const char* strings[4]);
bool ruvoProtocol__readCsDbList(const void* msg, size_t length, ruvoCsDbListRec& rec, const char*& path);
bool ruvoProtocol__readCsRemoveLink(const void* msg, size_t length, ruvoCsRemoveLinkRec& rec, const char*& linkName);

bool ruvoProtocol__readScInfoOpen(const void* msg, size_t length, ruvoScInfoOpenRec& rec, const char*& name);
// name null when the length is 0 (unknown spid).
bool ruvoProtocol__readScGetName(const void* msg, size_t length, ruvoScGetNameRec& rec, const char*& name);
// list: the string list (strings ended by an empty one) inside the message,
// at listOffset, below areaLength, of the area.
bool ruvoProtocol__readScStringList(const void* msg, size_t length, ruvoScStringListRec& rec, const char*& list);
