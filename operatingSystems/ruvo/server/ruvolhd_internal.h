#pragma once
// Connection records and publish tables shared by the files of the link handler.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ruvO_Clinx.h"

constexpr int RUVOLHD__REQUESTS = 0x91;
constexpr int RUVOLHD__DETAIL = 0xAF;
constexpr int RUVOLHD__ERRORS = 0xFE;
constexpr int RUVOLHD__SEQUENCE = 0xD0;
// Addresses taken from a peer must lie below this: they index the publish table.
constexpr uint32_t RUVOLHD__MAX_PEER_ADDRESS = 0x1000;

// One slot of a publish table; the slot number is at once a local process
// index, an address given out by this side and an address given by the peer.
struct RuvolhdPublishEntry {
  uint32_t localSpid = 0;  // the local process of this index, once published
  std::string localName;
  uint32_t pubOut = 0;         // the address given to that process
  uint32_t proxyPeerAddr = 0;  // at a proxy's index: the peer's address it stands for
  uint32_t addrOwner = 0;      // at an address given out here: the index of its process
  uint32_t pubInSpid = 0;      // at an address given by the peer: its local proxy
  std::string pubInName;
};

struct RuvolhdPublishTable {
  std::vector<std::optional<RuvolhdPublishEntry>> slots;
};

struct RuvolhdConn {
  uint32_t reference;
  int sd;
  char seq;
  char connName[64];
  char address[24];
  char fullName[72];  // "tcpcm/" and the connection name
  char linkName[72];  // the link's name and '/'; empty before the link
  uint32_t supervisionMs;
  uint32_t ipv4;  // network byte order
  uint16_t port;  // host byte order
  RuvOClinxEntry* entry;
  bool active;  // a CONN was taken and no end came since
  uint32_t creator;
  uint32_t linkSpid;
  RuvolhdPublishTable* table;
};

// The record of a live reference; null (with a note) for 0 or a released one.
RuvolhdConn* ruvolhd__find(uint32_t reference);
// Calls f for every record in slot order.
void ruvolhd__forEach(void (*f)(RuvolhdConn* conn, void* user), void* user);
bool ruvolhd__anyRecord();

void ruvolhd__diag(int line);
// An RLNH message (payload) to the peer; dropped while the link is down.
void ruvolhd__sendRlnh(RuvolhdConn* conn, const uint8_t* payload, size_t size);

RuvolhdPublishTable* ruvolhd__table(RuvolhdConn* conn);
RuvolhdPublishEntry& ruvolhd__slot(RuvolhdPublishTable* table, uint32_t slot);
RuvolhdPublishEntry* ruvolhd__slotIf(RuvolhdPublishTable* table, uint32_t slot);
void ruvolhd__freeTable(RuvolhdConn* conn);
// Dump of the publish table on the detail channel; marker names the step.
void printIndexs(RuvolhdConn* conn, uint32_t marker);
// Publishes a local process to the peer; its address, 0 when not published.
uint32_t MyPublishData_getPubOutIndex(RuvolhdConn* conn, uint32_t spid, const char* name);
// The peer withdrew its address: the proxy closes (UNPUBLISH_ACK when asked).
void recv_RLNH_UNPUBLISH(RuvolhdConn* conn, uint32_t address, bool acknowledge);

// Receive dispatch of every message of a link connection.
void linxIncData(RuvOClinxMessage* message);
