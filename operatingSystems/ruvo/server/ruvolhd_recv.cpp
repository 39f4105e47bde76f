// Receive side of the link handler: every message of a link connection,
// from its CONN to its end.

#include <cstring>
#include <string>
#include <vector>

#include "ruvocliserprint.h"
#include "ruvohunt.h"
#include "ruvolhd.h"
#include "ruvolhd_internal.h"
#include "ruvolhd_msg.h"
#include "ruvolhd_trace.h"
#include "ruvothreads.h"

namespace {

constexpr size_t kMaxHuntName = 256;  // with the NUL

bool peerAddressValid(uint32_t address) { return address != 0 && address < RUVOLHD__MAX_PEER_ADDRESS; }

void closeLinkProcess(RuvolhdConn* conn) {
  RuvoThreadData* td = ruvothreads__find(conn->linkSpid);
  conn->linkSpid = 0;
  if (td && td->type == ruvothreads__typeLink) ruvothreads__closeProcess(td);
}

// A proxy whose address the peer gave to another name is no longer in the
// table; it goes with the link all the same.
void closeProxiesLeft(RuvolhdConn* conn) {
  struct Left {
    uint32_t reference;
    std::vector<uint32_t> spids;
  } left{conn->reference, {}};
  ruvothreads__forEachNewestFirst(
      [](RuvoThreadData* td, void* user) {
        auto* l = static_cast<Left*>(user);
        if (td->type == ruvothreads__typeRemote && td->lhdConnRef == l->reference) l->spids.push_back(td->spid);
      },
      &left);
  for (uint32_t spid : left.spids) {
    if (RuvoThreadData* td = ruvothreads__find(spid)) ruvothreads__closeProcess(td);
  }
}

// The connection layer's notice of the link's end.
void linkDied(RuvolhdConn* conn) {
  conn->active = false;
  if (conn->table) {
    for (uint32_t slot = 0; conn->table && slot < conn->table->slots.size(); ++slot) {
      RuvolhdPublishEntry* entry = ruvolhd__slotIf(conn->table, slot);
      if (entry && entry->pubInSpid) recv_RLNH_UNPUBLISH(conn, slot, false);
    }
  }
  closeProxiesLeft(conn);
  closeLinkProcess(conn);
  ruvolhd__freeTable(conn);
}

void recv_TCP_CONN(RuvolhdConn* conn) {
  // A CONN on a link that is up already replaces its link process.
  closeLinkProcess(conn);
  conn->active = true;
  RuvoThreadData* td = ruvothreads__create(ruvothreads__typeLink, -1, 0, 0, 0, conn->linkName);
  if (td) {
    td->lhdConnRef = conn->reference;
    conn->linkSpid = td->spid;
  }
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s spid=0x%08X %s", conn->reference, "threadOpenLink(z)",
                  conn->linkSpid, conn->linkName);
  uint8_t payload[RUVOLHD__SEND_BUFFER];
  ruvolhd__sendRlnh(conn, payload, ruvolhd__rlnhAddr(payload, RUVOLHD__RLNH_INIT, RUVOLHD__RLNH_VERSION));
}

void recv_RLNH_QUERY_NAME(RuvolhdConn* conn, uint32_t address, const char* name) {
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s pIId=0x%04X name=%s", conn->reference,
                  "recv_RLNH_QUERY_NAME(a)", address, name);
  RuvolhdPublishEntry* slot = conn->table ? ruvolhd__slotIf(conn->table, address) : nullptr;
  RuvoThreadData* asking = slot ? ruvothreads__find(slot->pubInSpid) : nullptr;
  size_t length = std::strlen(name) + 1;
  if (!asking || length >= kMaxHuntName) {
    RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s", conn->reference, "recv_RLNH_QUERY_NAME(e)");
    return;
  }
  // Hunted on behalf of the asking peer's proxy: the hunt service publishes
  // the process to the peer now or when it opens.
  int err = 0;
  ruvohunt__task(&err, asking, asking, 1, ifSignal{}, uint16_t(length), name);
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s", conn->reference, "recv_RLNH_QUERY_NAME(z)");
}

RuvoThreadData* proxyNamed(RuvolhdConn* conn, const std::string& name) {
  struct Search {
    uint32_t reference;
    const std::string* name;
    RuvoThreadData* found;
  } search{conn->reference, &name, nullptr};
  ruvothreads__forEachNewestFirst(
      [](RuvoThreadData* td, void* user) {
        auto* s = static_cast<Search*>(user);
        if (!s->found && td->type == ruvothreads__typeRemote && td->lhdConnRef == s->reference && *s->name == td->name) {
          s->found = td;
        }
      },
      &search);
  return search.found;
}

void recv_RLNH_PUBLISH(RuvolhdConn* conn, uint32_t address, const char* name) {
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s pIId=0x%04X name=%s", conn->reference,
                  "recv_RLNH_PUBLISH(a)", address, name);
  RuvolhdPublishTable* table = ruvolhd__table(conn);
  ruvolhd__slot(table, address);
  std::string proxyName = std::string(conn->linkName) + name;
  if (RuvoThreadData* open = proxyNamed(conn, proxyName)) {
    RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s name=%s sPid=0x%08x", conn->reference,
                    "recv_RLNH_PUBLISH(e)", name, open->spid);
    return;
  }
  RuvoThreadData* proxy = ruvothreads__create(ruvothreads__typeRemote, -1, 0, 0, 0, proxyName.c_str());
  if (!proxy) return;
  proxy->lhdConnRef = conn->reference;
  proxy->remoteIndex = address;
  // Opening the proxy may have run hunts that changed the table.
  table = ruvolhd__table(conn);
  uint32_t x = proxy->spid & 0xFFFF;
  ruvolhd__slot(table, x).proxyPeerAddr = address;
  RuvolhdPublishEntry& in = ruvolhd__slot(table, address);
  in.pubInSpid = proxy->spid;
  in.pubInName = name;
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s spid=0x%08X name=%s", conn->reference,
                  "recv_RLNH_PUBLISH(z)", proxy->spid, proxy->name);
}

void recv_TCP_UDATA(RuvolhdConn* conn, const uint8_t* payload, uint32_t size) {
  uint16_t type = uint16_t((payload[2] << 8) | payload[3]);
  size_t minimum = ruvolhd__rlnhMinSize(type);
  if (minimum == 0) {
    RUVOCLISERPRINT(RUVOLHD__ERRORS, "recv_TCP_UDATA() (unknown type) type=0x%02X", type);
    return;
  }
  if (size < minimum) {
    ruvolhd__diag(__LINE__);
    return;
  }
  uint32_t value = ruvolhd__getBe32(payload + 4);
  uint8_t reply[RUVOLHD__SEND_BUFFER];
  switch (type) {
    case RUVOLHD__RLNH_QUERY_NAME:
    case RUVOLHD__RLNH_PUBLISH: {
      const char* name = ruvolhd__rlnhName(payload, size);
      if (!name || std::strlen(name) > RUVOLHD__MAX_NAME || !peerAddressValid(value)) {
        ruvolhd__diag(__LINE__);
        return;
      }
      if (type == RUVOLHD__RLNH_QUERY_NAME) {
        recv_RLNH_QUERY_NAME(conn, value, name);
      } else {
        recv_RLNH_PUBLISH(conn, value, name);
        printIndexs(conn, 10193);
      }
      return;
    }
    case RUVOLHD__RLNH_UNPUBLISH:
      recv_RLNH_UNPUBLISH(conn, value, true);
      printIndexs(conn, 10207);
      return;
    case RUVOLHD__RLNH_UNPUBLISH_ACK:
      RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s %s peIndex=0x%04X", conn->reference,
                      "recv_RLNH_UNPUBLISH_ACK(a)", "spid=", value);
      return;
    case RUVOLHD__RLNH_INIT:
      ruvolhd__sendRlnh(conn, reply, ruvolhd__rlnhInitReply(reply));
      return;
    case RUVOLHD__RLNH_INIT_REPLY:
      if (value == 0) ruvohunt__farLinkActive(conn->linkName);
      return;
    case RUVOLHD__RLNH_PUBLISH_PEER:
      RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s pIId=0x%04X pPIId=0x%04X", conn->reference,
                      "recv_RLNH_PUBLISH_PEER", value, ruvolhd__getBe32(payload + 8));
      return;
    default:
      return;
  }
}

void recv_RUVO_signal(RuvolhdConn* conn, const RuvolhdCmHeader& header, RuvOClinxMessage* message) {
  RuvolhdPublishTable* table = conn->table;
  const char* refused = nullptr;
  RuvolhdPublishEntry* source = nullptr;
  RuvolhdPublishEntry* owner = nullptr;
  if (!table) {
    refused = "(cpdOPtr == NULL)";
  } else if (!(source = ruvolhd__slotIf(table, header.source))) {
    refused = "(sPtr == NULL)";
  } else {
    RuvolhdPublishEntry* destination = ruvolhd__slotIf(table, header.destination);
    if (!destination) {
      refused = "(dpoPtr == NULL)";
    } else if (!(owner = ruvolhd__slotIf(table, destination->addrOwner))) {
      refused = "(dsePtr == NULL)";
    } else if (source->pubInSpid == 0) {
      refused = "(fromPid == RUVO__SPID_ILLEGAL)";
    } else if (owner->localSpid == 0) {
      refused = "(_to_Pid == RUVO__SPID_ILLEGAL)";
    }
  }
  if (refused) {
    RUVOCLISERPRINT(RUVOLHD__ERRORS, "recv_RUVO_signal() error: %s Source= %u Destination= %u", refused,
                    header.source, header.destination);
    return;
  }
  RuvoThreadData* from = ruvothreads__find(source->pubInSpid);
  RuvoThreadData* to = ruvothreads__find(owner->localSpid);
  if (!from || !to) return;
  uint8_t* bytes = message->payload;
  message->payload = nullptr;
  uint32_t sigNo = ruvolhd__getBe32(bytes);
  std::memcpy(bytes, &sigNo, sizeof sigNo);
  RUVOCLISERPRINT(RUVOLHD__DETAIL, "lhdConnRef=0x%08X %-32s from=0x%08X to=0x%08X signal=0x%08X", conn->reference,
                  "recv_RUVO_signal(m)", from->spid, to->spid, sigNo);
  ifSignal sig{};
  sig.sigNo = sigNo;
  sig.sigSize = message->payloadSize;
  int err = 0;
  ruvothreads__sendSignal(&err, from, to, nullptr, sig, &bytes);
}

void ruvolhd__CM_msgReady(RuvolhdConn* conn, RuvOClinxMessage* message) {
  ruvOlhd_trace__('i', conn->reference, message->sd, message->header, message->payload, message->payloadSize);
  RuvolhdCmHeader header = ruvolhd__getCm(message->header);
  if (header.version != RUVOLHD__CM_VERSION) {
    ruvolhd__diag(__LINE__);
    return;
  }
  switch (header.type) {
    case RUVOLHD__CM_DIED:
      linkDied(conn);
      return;
    case RUVOLHD__CM_CONN:
      recv_TCP_CONN(conn);
      return;
    case RUVOLHD__CM_PING:
    case RUVOLHD__CM_PONG:
      return;
    case RUVOLHD__CM_UDATA:
      break;
    default:
      RUVOCLISERPRINT(RUVOLHD__ERRORS, "ruvolhd_tcp__CM_msgReady() (unknown type) type=0x%02X", header.type);
      return;
  }
  if (header.source == 0 && header.destination == 0 && message->payloadSize >= 4) {
    recv_TCP_UDATA(conn, message->payload, message->payloadSize);
  } else if (header.source != 0 && header.destination != 0 && message->payloadSize > 3) {
    recv_RUVO_signal(conn, header, message);
  } else {
    ruvolhd__diag(__LINE__);
  }
}

}  // namespace

void linxIncData(RuvOClinxMessage* message) {
  RuvolhdConn* conn = ruvolhd__find(message->lhdConnRef);
  if (!conn) return;
  conn->entry = message->entry;
  conn->sd = message->sd;
  switch (message->seq) {
    case '1':
      RUVOCLISERPRINT(RUVOLHD__SEQUENCE, "####### first  message on socket %i", message->sd);
      break;
    case 'n':
      if (conn->seq != 'n') RUVOCLISERPRINT(RUVOLHD__SEQUENCE, "####### second message on socket %i", message->sd);
      break;
    case 'd':
      RUVOCLISERPRINT(RUVOLHD__SEQUENCE, "#######  last  message on socket %i ########## died #", message->sd);
      break;
    default:
      RUVOCLISERPRINT(RUVOLHD__SEQUENCE, "####### unknown char=%c", message->seq);
      break;
  }
  conn->seq = message->seq;
  ruvolhd__CM_msgReady(conn, message);
}
