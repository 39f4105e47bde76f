// The console listing of the socket-descriptor table ("sds show").

#include "ruvOCCcon.h"
#include <arpa/inet.h>
#include <cstdio>

#include "ruvOCsd_internal.h"
#include "ruvOCsdBase.h"
#include "ruvocliserconsole.h"

namespace {

void noHelp() {}

struct Ip {
  unsigned a, b, c, d;
  int port;
};

Ip ipOf(uint32_t ipv4, uint16_t port) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&ipv4);
  return Ip{bytes[0], bytes[1], bytes[2], bytes[3], int(ntohs(port))};
}

const char* sdLabel(int sd) { return sd >= 2048 ? "sd=####/0x###" : ruvOCsd_Base__sdText(sd); }

void showRecord(const RuvOCsdRecord* record) {
  char sock[64] = "";
  char peer[64] = "";
  bool tcp = record->ctrlBits & RUVOCSD__TCP;
  uint32_t sdRef = record->sdRef;
  if (record->isListener) {
    if (tcp) {
      Ip ip = ipOf(record->listener.ipv4, record->listener.port);
      std::snprintf(sock, sizeof sock, "sockIpV4=%3u.%3u.%3u.%3u:%5i", ip.a, ip.b, ip.c, ip.d, ip.port);
      ruvoc_con__outgoing(ruvoc_con__answerLine, "sdRef=0x%08X %s %-24s bits=0x%08X %s", sdRef, sdLabel(record->sd),
                          record->label, record->ctrlBits, sock);
    } else {
      ruvoc_con__outgoing(ruvoc_con__answerLine, "sdRef=0x%08X %s %-24s bits=0x%08X", sdRef, sdLabel(record->sd),
                          record->label, record->ctrlBits);
    }
    return;
  }
  if (!(record->ctrlBits & RUVOCSD__CONNECTION)) {
    ruvoc_con__outgoing(ruvoc_con__answerLine, "sdRef=0x%08X %s <unknown ctrlBits=0x%08X>", sdRef,
                        sdLabel(record->sd), record->ctrlBits);
    return;
  }
  if (!tcp) {
    ruvoc_con__outgoing(ruvoc_con__answerLine, "sdRef=0x%08X %s %-24s bits=0x%08X ", sdRef, sdLabel(record->sd),
                        record->label, record->ctrlBits);
    return;
  }
  RuvOCsdAddress local{};
  ruvOCsd__getsockname(record->sd, &local);
  RuvOCsdAddress remote{record->connection.ipv4, record->connection.port, '4'};
  if (record->ctrlBits & RUVOCSD__ACCEPTED) ruvOCsd__getpeername(record->sd, &remote);
  Ip l = ipOf(local.ipv4, local.port);
  Ip r = ipOf(remote.ipv4, remote.port);
  std::snprintf(sock, sizeof sock, "sockIpV4=%3u.%3u.%3u.%3u:%5i", l.a, l.b, l.c, l.d, l.port);
  std::snprintf(peer, sizeof peer, "peerIpV4=%3u.%3u.%3u.%3u:%5i", r.a, r.b, r.c, r.d, r.port);
  ruvoc_con__outgoing(ruvoc_con__answerLine, "sdRef=0x%08X %s %-24s bits=0x%08X %s  %s", sdRef, sdLabel(record->sd),
                      record->label, record->ctrlBits, sock, peer);
}

void showTable() {
  ruvoc_con__outgoing(ruvoc_con__answerOpen, "%s", "");
  ruvOCsd__forEach([](RuvOCsdRecord* record) { showRecord(record); });
  ruvoc_con__outgoing(ruvoc_con__answerClose, "%s", "");
}

}  // namespace

void ruvOCsd__conInit(const char* name) {
  ruvoc_con__Node* node = ruvoc_con__setLevel(nullptr, name, showTable, noHelp);
  if (node) ruvoc_con__setLevel(node, "show", showTable, noHelp);
}
