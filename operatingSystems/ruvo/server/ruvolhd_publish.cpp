// Publish tables: which local process has which address on a connection,
// and which local proxy stands for each address the peer gave out.

#include <cstdio>
#include <cstring>
#include <string>

#include "ruvocliserbase.h"
#include "ruvocliserprint.h"
#include "ruvolhd.h"
#include "ruvolhd_internal.h"
#include "ruvolhd_msg.h"
#include "ruvolhd_trace.h"
#include "ruvosig.h"
#include "ruvothreads.h"

namespace {

constexpr uint32_t kFreshSlots = 21;
constexpr uint32_t kMarkedAddresses = 10;
constexpr uint32_t kOnDemandSlots = 3;
// Owner of the marked addresses: nobody, and no slot of any table.
constexpr uint32_t kNobody = 0xFFFFFFFF;

void sendCm(RuvolhdConn* conn, uint8_t header[RUVOLHD__CM_HEADER], const void* payload, uint32_t size) {
  if (!conn->entry || !conn->active) return;
  ruvOlhd_trace__('o', conn->reference, conn->sd, header, static_cast<const uint8_t*>(payload), size);
  ruvO_Clinx__dataWrite(conn->entry, header, RUVOLHD__CM_HEADER, payload, size);
}

// "0x" and the digits of a value, blanks in place of the digits for 0.
std::string hexOrBlank(const char* label, uint32_t value, int digits) {
  char text[32];
  if (value) {
    std::snprintf(text, sizeof text, "%s0x%0*X", label, digits, value);
  } else {
    std::snprintf(text, sizeof text, "%s0x%*s", label, digits, "");
  }
  return text;
}

}  // namespace

void printIndexs(RuvolhdConn* conn, uint32_t marker) {
  if (!ruvocliserprint__channelFunc(RUVOLHD__DETAIL)) return;
  const uint32_t ref = conn->reference;
  const char* label = "printIndexs";
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s - %4u -------------------------------------------------",
                  ref, label, marker);
  RUVOCLISERPRINT(RUVOLHD__DETAIL,
                  "lhdConnRef=0x%08X %-32s pOId=publishOutIndex pIId=publishInIndex pOSID=publishOutSpidIndex "
                  "pIS=publishInSpid",
                  ref, label);
  const RuvolhdPublishTable* table = conn->table;
  const uint32_t count = table ? uint32_t(table->slots.size()) : 0;
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s publishIn", ref, label);
  for (uint32_t x = 0; x < count; ++x) {
    const auto& slot = table->slots[x];
    if (!slot || !slot->pubInSpid) continue;
    RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s %s %s %s%s", ref, label, hexOrBlank("xId=", x, 4).c_str(),
                    hexOrBlank("pIS =", slot->pubInSpid, 8).c_str(), conn->linkName, slot->pubInName.c_str());
  }
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s publishOut", ref, label);
  for (uint32_t x = 0; x < count; ++x) {
    const auto& slot = table->slots[x];
    const uint32_t owner = slot ? slot->addrOwner : 0;
    if (owner == 0 || owner == kNobody) continue;
    if (owner >= count) {
      RUVOCLISERPRINT(RUVOLHD__DETAIL,
                      "lhdConnRef=0x%08X %-32s %s (fpoPtr->pubOut.spidIndex >= cpdIPtr->dataArrayNoOf) (0x%04X >= 0x%04X)",
                      ref, label, hexOrBlank("xId=", x, 4).c_str(), owner, count);
      continue;
    }
    const auto& process = table->slots[owner];
    if (!process) {
      RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s %s (fsePtr == NULL)", ref, label,
                      hexOrBlank("xId=", x, 4).c_str());
    } else if (process->pubOut == x) {
      RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s %s %s %s", ref, label, hexOrBlank("xId=", x, 4).c_str(),
                      hexOrBlank("spid=", process->localSpid, 8).c_str(), process->localName.c_str());
    } else if (process->pubOut != 0) {
      RUVOCLISERPRINT(RUVOLHD__DETAIL,
                      "lhdConnRef=0x%08X %-32s %s (fsePtr->server.pubOutIndex != xIndex) (0x%04X != 0x%04X)", ref,
                      label, hexOrBlank("xId=", x, 4).c_str(), process->pubOut, x);
    }
  }
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s ========================================================",
                  ref, label);
}

RuvolhdPublishTable* ruvolhd__table(RuvolhdConn* conn) {
  if (conn->table) return conn->table;
  conn->table = new RuvolhdPublishTable;
  if (conn->entry == nullptr) {
    // A new connection marks addresses 1 to 10 as taken: the first it gives out is 11.
    conn->table->slots.resize(kFreshSlots);
    for (uint32_t slot = 1; slot <= kMarkedAddresses; ++slot) conn->table->slots[slot].emplace().addrOwner = kNobody;
  } else {
    conn->table->slots.resize(kOnDemandSlots);
  }
  return conn->table;
}

RuvolhdPublishEntry& ruvolhd__slot(RuvolhdPublishTable* table, uint32_t slot) {
  if (table->slots.size() <= slot) table->slots.resize(slot + 1);
  if (!table->slots[slot]) table->slots[slot].emplace();
  return *table->slots[slot];
}

RuvolhdPublishEntry* ruvolhd__slotIf(RuvolhdPublishTable* table, uint32_t slot) {
  if (slot >= table->slots.size() || !table->slots[slot]) return nullptr;
  return &*table->slots[slot];
}

void ruvolhd__freeTable(RuvolhdConn* conn) {
  delete conn->table;
  conn->table = nullptr;
}

void ruvolhd__sendRlnh(RuvolhdConn* conn, const uint8_t* payload, size_t size) {
  if (size == 0) return;
  uint8_t header[RUVOLHD__CM_HEADER];
  ruvolhd__putCm(header, RuvolhdCmHeader{RUVOLHD__CM_UDATA, RUVOLHD__CM_VERSION, 0, 0, 0, 0, uint32_t(size)});
  sendCm(conn, header, payload, uint32_t(size));
}

uint32_t MyPublishData_getPubOutIndex(RuvolhdConn* conn, uint32_t spid, const char* name) {
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s %s name=%s", conn->reference,
                  "MyPublishData_getSrcIndex(a)", " ", name);
  if (spid == 0) return 0;
  uint32_t x = spid & 0xFFFF;
  if (x >= RUVOLHD__MAX_PEER_ADDRESS) ruvocliserbase__abort1WhileMayNotBeHappen(__FILE__, __LINE__);
  // A publication the peer cannot receive would name an address it never learns.
  if (!conn->active) return 0;
  RuvolhdPublishTable* table = ruvolhd__table(conn);
  RuvolhdPublishEntry& local = ruvolhd__slot(table, x);
  uint32_t o = local.pubOut;
  if (local.localSpid == spid && o && o < table->slots.size() && table->slots[o] && table->slots[o]->addrOwner == x) {
    return o;
  }
  for (o = 1; o < table->slots.size(); ++o) {
    if (!table->slots[o] || table->slots[o]->addrOwner == 0) break;
  }
  ruvolhd__slot(table, o);
  printIndexs(conn, 900);
  ruvolhd__slot(table, o).addrOwner = x;
  RuvolhdPublishEntry& process = ruvolhd__slot(table, x);
  process.localSpid = spid;
  process.localName = name;
  process.pubOut = o;
  uint8_t payload[RUVOLHD__SEND_BUFFER];
  ruvolhd__sendRlnh(conn, payload, ruvolhd__rlnhAddrName(payload, RUVOLHD__RLNH_PUBLISH, o, name));
  printIndexs(conn, 20110);
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s %s pubOutIndex=0x%04X %s", conn->reference,
                  "MyPublishData_getSrcIndex(z)", " ", o, name);
  return o;
}

void recv_RLNH_UNPUBLISH(RuvolhdConn* conn, uint32_t address, bool acknowledge) {
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s pIId=0x%04X", conn->reference, "recv_RLNH_UNPUBLISH(a)",
                  address);
  RuvolhdPublishEntry* slot = conn->table ? ruvolhd__slotIf(conn->table, address) : nullptr;
  if (slot) {
    uint32_t proxy = slot->pubInSpid;
    slot->pubInSpid = 0;
    slot->pubInName.clear();
    RuvoThreadData* td = ruvothreads__find(proxy);
    // Only a proxy of this connection goes; the address may be stale.
    if (td && td->type == ruvothreads__typeRemote && td->lhdConnRef == conn->reference) {
      RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s spid=0x%08X", conn->reference,
                      "recv_RLNH_UNPUBLISH(t)", proxy);
      ruvothreads__closeProcess(td);
    }
  }
  if (acknowledge) {
    uint8_t payload[RUVOLHD__SEND_BUFFER];
    ruvolhd__sendRlnh(conn, payload, ruvolhd__rlnhAddr(payload, RUVOLHD__RLNH_UNPUBLISH_ACK, address));
  }
}

void ruvolhd__sendToRemote(const RuvoThreadData* sender, const RuvoThreadData* proxy, uint32_t sigNo,
                           uint8_t** bytes, uint32_t size) {
  RuvoSigBytesGuard guard{bytes};
  if (!bytes || !*bytes) {
    RUVOCLISERPRINT(RUVOLHD__ERRORS, "ruvolhd__dataToRemote() error: (dataPPtr == NULL)");
    return;
  }
  RuvolhdConn* conn = ruvolhd__find(proxy->lhdConnRef);
  if (!conn) return;
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s from=0x%08X to=0x%08X signal=0x%08X", conn->reference,
                  "ruvolhd__sendToRemote(m)", sender->spid, proxy->spid, sigNo);
  uint32_t o = MyPublishData_getPubOutIndex(conn, sender->spid, sender->name);
  if (o == 0) return;
  if (size > 0xFFFF) {
    ruvolhd__diag(__LINE__);
    return;
  }
  uint8_t header[RUVOLHD__CM_HEADER];
  ruvolhd__putCm(header, RuvolhdCmHeader{RUVOLHD__CM_UDATA, RUVOLHD__CM_VERSION, 0, 0, o, proxy->remoteIndex, size});
  ruvolhd__putBe32(*bytes, sigNo);
  sendCm(conn, header, *bytes, size);
}

void ruvolhd__newHuntRemote(uint32_t, uint32_t requesterSpid, const char* requesterName, const char* name,
                            uint16_t lastSlash) {
  struct Hunt {
    const char* name;
    size_t prefix;
    RuvolhdConn* conn;
  } hunt{name, size_t(lastSlash) + 1, nullptr};
  ruvolhd__forEach(
      [](RuvolhdConn* conn, void* user) {
        auto* h = static_cast<Hunt*>(user);
        if (!h->conn && std::strlen(conn->linkName) == h->prefix && std::strncmp(conn->linkName, h->name, h->prefix) == 0) {
          h->conn = conn;
        }
      },
      &hunt);
  if (!hunt.conn) return;
  RuvolhdConn* conn = hunt.conn;
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s %c sd=%4u name=%s", conn->reference,
                  "ruvolhd__newHuntRemote(m)", '-', 0u, name);
  // Until the link is up the hunt waits; it is asked for when the link becomes active.
  if (!conn->entry || !conn->active) return;
  uint32_t o = MyPublishData_getPubOutIndex(conn, requesterSpid, requesterName);
  if (o == 0) return;
  uint8_t payload[RUVOLHD__SEND_BUFFER];
  ruvolhd__sendRlnh(conn, payload, ruvolhd__rlnhAddrName(payload, RUVOLHD__RLNH_QUERY_NAME, o, name + hunt.prefix));
}

int ruvolhd__recvQueryNameReady(int* err, uint32_t lhdConnRef, uint32_t, uint32_t foundSpid, uint16_t,
                                const char* name) {
  *err = 0;
  RuvolhdConn* conn = ruvolhd__find(lhdConnRef);
  if (!conn) return __LINE__;
  MyPublishData_getPubOutIndex(conn, foundSpid, name);
  return 0;
}
