#pragma once
// Bytes between linked kernel servers: the 16-byte connection-manager header
// (big-endian) and the link-handler (RLNH) messages carried in UDATA.

#include <cstdint>
#include <cstddef>

enum : uint8_t {
  RUVOLHD__CM_DIED = 0,  // the connection layer's own end-of-connection notice, never on the wire
  RUVOLHD__CM_CONN = 'C',
  RUVOLHD__CM_UDATA = 'U',
  RUVOLHD__CM_PING = 'P',
  RUVOLHD__CM_PONG = 'Q',
  RUVOLHD__CM_VERSION = 3,
};

enum : uint16_t {
  RUVOLHD__RLNH_QUERY_NAME = 1,
  RUVOLHD__RLNH_PUBLISH = 2,
  RUVOLHD__RLNH_UNPUBLISH = 3,
  RUVOLHD__RLNH_UNPUBLISH_ACK = 4,
  RUVOLHD__RLNH_INIT = 5,
  RUVOLHD__RLNH_INIT_REPLY = 6,
  RUVOLHD__RLNH_PUBLISH_PEER = 7,
  RUVOLHD__RLNH_VERSION = 2,
};

constexpr size_t RUVOLHD__CM_HEADER = 16;
// Outgoing RLNH messages are composed in one buffer of this size.
constexpr size_t RUVOLHD__SEND_BUFFER = 256;
constexpr size_t RUVOLHD__MAX_NAME = RUVOLHD__SEND_BUFFER - 9;

struct RuvolhdCmHeader {
  uint8_t type;
  uint8_t version;
  uint8_t flags;
  uint8_t reserved;
  uint32_t source;
  uint32_t destination;
  uint32_t size;  // payload bytes; a reader takes only the low 16 bits
};

void ruvolhd__putCm(uint8_t out[RUVOLHD__CM_HEADER], const RuvolhdCmHeader& header);
RuvolhdCmHeader ruvolhd__getCm(const uint8_t in[RUVOLHD__CM_HEADER]);
// A CONN, PING or PONG: the type, version 3, all else 0.
void ruvolhd__putCmControl(uint8_t out[RUVOLHD__CM_HEADER], uint8_t type);
// True when all 16 bytes equal the control message of the type.
bool ruvolhd__isCmControl(const uint8_t in[RUVOLHD__CM_HEADER], uint8_t type);

uint32_t ruvolhd__getBe32(const uint8_t* p);
void ruvolhd__putBe32(uint8_t* p, uint32_t value);

// Builders into out (RUVOLHD__SEND_BUFFER bytes); they give the message size,
// 0 when a name does not fit.
size_t ruvolhd__rlnhAddrName(uint8_t* out, uint16_t type, uint32_t address, const char* name);
size_t ruvolhd__rlnhAddr(uint8_t* out, uint16_t type, uint32_t address);
size_t ruvolhd__rlnhInitReply(uint8_t* out);

// The minimum size a received RLNH message of the type must have; 0 for an
// unknown type.
size_t ruvolhd__rlnhMinSize(uint16_t type);
// The NUL-terminated name at byte 8 of a QUERY_NAME or PUBLISH; null when it
// has no NUL within size.
const char* ruvolhd__rlnhName(const uint8_t* payload, size_t size);
