// Trace of the link-protocol messages on print channel 0xA1: a header line,
// and for an RLNH message a line of its fields.

#include "ruvolhd_trace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ruvocliserprint.h"
#include "ruvolhd_msg.h"

namespace {

constexpr int kTrace = 0xA1;
constexpr int kErrors = 0xFE;
constexpr uint32_t kAddressLimit = 512;
constexpr size_t kNameLimit = 60;

void diag(int check) {
  RUVOCLISERPRINT(kErrors, "!!! may not be happen in module %s line=%i !!!", "ruvOlhd_trace", check);
  RUVOCLISERPRINT(kTrace, "!!! may not be happen in module %s line=%i !!!", "ruvOlhd_trace", check);
}

bool addressFaulty(uint32_t address) { return address == 0 || address >= kAddressLimit; }

const char* labelOf(uint8_t type, char direction) {
  bool connLayer = direction == 'I' || direction == 'O';
  switch (type) {
    case RUVOLHD__CM_UDATA:
      return " TCP_UDATA";
    case RUVOLHD__CM_CONN:
      return connLayer ? " TCP_CONN " : nullptr;
    case RUVOLHD__CM_PING:
      return connLayer ? " TCP_PING " : nullptr;
    case RUVOLHD__CM_PONG:
      return connLayer ? " TCP_PONG " : nullptr;
    case RUVOLHD__CM_DIED:
      return " TCP died ";
    default:
      return nullptr;
  }
}

void traceRlnh(uint32_t ref, int sd, char direction, const uint8_t* payload, uint32_t size) {
  static const char* const labels[] = {"  RLNH_QUERY_NAME", "  RLNH_PUBLISH",   "  RLNH_UNPUBLISH",
                                       "  RLNH_UNPUBLISH_ACK", "  RLNH_INIT", "  RLNH_INIT_REPLY",
                                       "  RLNH_PUBLISH_PEER"};
  uint16_t type = uint16_t(payload[2] << 8 | payload[3]);
  if (type < RUVOLHD__RLNH_QUERY_NAME || type > RUVOLHD__RLNH_PUBLISH_PEER || size < ruvolhd__rlnhMinSize(type)) {
    diag(__LINE__);
    return;
  }
  const char* label = labels[type - 1];
  uint32_t value = ruvolhd__getBe32(payload + 4);
  switch (type) {
    case RUVOLHD__RLNH_QUERY_NAME:
    case RUVOLHD__RLNH_PUBLISH: {
      const char* name = ruvolhd__rlnhName(payload, size);
      if (!name || addressFaulty(value) || !*name || std::strlen(name) >= kNameLimit) diag(__LINE__);
      RUVOCLISERPRINT(kTrace, "lhdConnRef=0x%08X %-32s %c sd=%4u lAddr=0x%04X name=>%s<", ref, label, direction,
                      unsigned(sd), value, name ? name : "");
      return;
    }
    case RUVOLHD__RLNH_UNPUBLISH:
    case RUVOLHD__RLNH_UNPUBLISH_ACK:
      if (addressFaulty(value)) diag(__LINE__);
      RUVOCLISERPRINT(kTrace, "lhdConnRef=0x%08X %-32s %c sd=%4u lAddr=0x%04X", ref, label, direction, unsigned(sd),
                      value);
      return;
    case RUVOLHD__RLNH_INIT:
      if (value != RUVOLHD__RLNH_VERSION) diag(__LINE__);
      RUVOCLISERPRINT(kTrace, "lhdConnRef=0x%08X %-32s %c sd=%4u vers=%u", ref, label, direction, unsigned(sd), value);
      return;
    case RUVOLHD__RLNH_INIT_REPLY: {
      if (value == 1) diag(__LINE__);
      const char* features = size > 8 && std::memchr(payload + 8, 0, size - 8) ? reinterpret_cast<const char*>(payload + 8) : "";
      RUVOCLISERPRINT(kTrace, "lhdConnRef=0x%08X %-32s %c sd=%4u status=%u featNegString=>%s<", ref, label, direction,
                      unsigned(sd), value, features);
      return;
    }
    default: {
      uint32_t peer = ruvolhd__getBe32(payload + 8);
      if (addressFaulty(value) || addressFaulty(peer)) diag(__LINE__);
      RUVOCLISERPRINT(kTrace, "lhdConnRef=0x%08X %-32s %c sd=%4u lAddr=0x%04X peerlAddr=0x%04X", ref, label, direction,
                      unsigned(sd), value, peer);
      return;
    }
  }
}

bool printable(uint8_t byte) { return byte >= 32 && byte <= 126; }

// Printable text, alone or ending in one NUL, needs no hexadecimal part.
bool isText(const uint8_t* payload, uint32_t size) {
  uint32_t textEnd = payload[size - 1] == 0 ? size - 1 : size;
  for (uint32_t i = 0; i < textEnd; ++i) {
    if (!printable(payload[i])) return false;
  }
  return true;
}

// The payload as text ('?' for what is not printable) and, unless it is
// text, byte by byte in hexadecimal.
void traceConn(uint32_t ref, int sd, char direction, const uint8_t* payload, uint32_t size) {
  if ((payload == nullptr) != (size == 0)) {
    diag(__LINE__);
    return;
  }
  if (!payload) return;
  constexpr size_t kLineMax = 511;
  constexpr size_t kHexStop = 500;
  char line[kLineMax + 1];
  int head = std::snprintf(line, sizeof line, "lhdConnRef=0x%08X %-32s %c sd=%4u ", ref, "  CONN data", direction,
                           unsigned(sd));
  size_t length = head > 0 ? std::min(size_t(head), kLineMax) : 0;
  for (uint32_t i = 0; i < size && length < kLineMax; ++i) line[length++] = printable(payload[i]) ? char(payload[i]) : '?';
  if (!isText(payload, size)) {
    for (uint32_t i = 0; i < size && length + 4 < kHexStop; ++i) {
      length += size_t(std::snprintf(line + length, sizeof line - length, "x%02X ", payload[i]));
    }
  }
  line[length] = '\0';
  RUVOCLISERPRINT(kTrace, "%s", line);
}

}  // namespace

void ruvOlhd_trace__(char direction, uint32_t ref, int sd, const uint8_t header[RUVOLHD__CM_HEADER],
                     const uint8_t* payload, uint32_t size) {
  if (!ruvocliserprint__channelFunc(kTrace)) return;
  RuvolhdCmHeader cm = ruvolhd__getCm(header);
  const char* label = labelOf(cm.type, direction);
  bool known = direction == 'I' || direction == 'O' || direction == 'i' || direction == 'o';
  if (!known || cm.flags >= 2 || (cm.reserved & 1) || cm.version != RUVOLHD__CM_VERSION || !label) {
    diag(__LINE__);
    return;
  }
  RUVOCLISERPRINT(kTrace, "lhdConnRef=0x%08X %-32s %c sd=%4u OOB=%1u src=0x%04X dst=0x%04X size=%5u", ref, label,
                  direction, unsigned(sd), unsigned(cm.flags & 1), cm.source, cm.destination, cm.size);
  if (cm.type == RUVOLHD__CM_CONN) traceConn(ref, sd, direction, payload, size);
  if (cm.type != RUVOLHD__CM_UDATA) return;
  if (!payload || size == 0 || size != cm.size) {
    diag(__LINE__);
    return;
  }
  if (cm.source != 0 && cm.destination != 0) return;
  if (size < 4) {
    diag(__LINE__);
    return;
  }
  traceRlnh(ref, sd, direction, payload, size);
}
