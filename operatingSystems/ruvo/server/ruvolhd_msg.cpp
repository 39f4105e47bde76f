#include "ruvolhd_msg.h"

#include <cstring>

uint32_t ruvolhd__getBe32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void ruvolhd__putBe32(uint8_t* p, uint32_t value) {
  p[0] = uint8_t(value >> 24);
  p[1] = uint8_t(value >> 16);
  p[2] = uint8_t(value >> 8);
  p[3] = uint8_t(value);
}

void ruvolhd__putCm(uint8_t out[RUVOLHD__CM_HEADER], const RuvolhdCmHeader& header) {
  out[0] = header.type;
  out[1] = header.version;
  out[2] = header.flags;
  out[3] = header.reserved;
  ruvolhd__putBe32(out + 4, header.source);
  ruvolhd__putBe32(out + 8, header.destination);
  ruvolhd__putBe32(out + 12, header.size);
}

RuvolhdCmHeader ruvolhd__getCm(const uint8_t in[RUVOLHD__CM_HEADER]) {
  RuvolhdCmHeader header{};
  header.type = in[0];
  header.version = in[1];
  header.flags = in[2];
  header.reserved = in[3];
  header.source = ruvolhd__getBe32(in + 4);
  header.destination = ruvolhd__getBe32(in + 8);
  header.size = (uint32_t(in[14]) << 8) | in[15];
  return header;
}

void ruvolhd__putCmControl(uint8_t out[RUVOLHD__CM_HEADER], uint8_t type) {
  std::memset(out, 0, RUVOLHD__CM_HEADER);
  out[0] = type;
  out[1] = RUVOLHD__CM_VERSION;
}

bool ruvolhd__isCmControl(const uint8_t in[RUVOLHD__CM_HEADER], uint8_t type) {
  uint8_t expected[RUVOLHD__CM_HEADER];
  ruvolhd__putCmControl(expected, type);
  return std::memcmp(in, expected, RUVOLHD__CM_HEADER) == 0;
}

namespace {

size_t roundUp4(size_t size) { return (size + 3) & ~size_t(3); }

void putType(uint8_t* out, uint16_t type) {
  out[0] = 0;
  out[1] = 0;
  out[2] = uint8_t(type >> 8);
  out[3] = uint8_t(type);
}

}  // namespace

size_t ruvolhd__rlnhAddrName(uint8_t* out, uint16_t type, uint32_t address, const char* name) {
  size_t length = std::strlen(name);
  if (length > RUVOLHD__MAX_NAME) return 0;
  size_t size = roundUp4(length + 9);
  std::memset(out, 0, size);
  putType(out, type);
  ruvolhd__putBe32(out + 4, address);
  std::memcpy(out + 8, name, length);
  return size;
}

size_t ruvolhd__rlnhAddr(uint8_t* out, uint16_t type, uint32_t address) {
  std::memset(out, 0, 8);
  putType(out, type);
  ruvolhd__putBe32(out + 4, address);
  return 8;
}

size_t ruvolhd__rlnhInitReply(uint8_t* out) {
  std::memset(out, 0, 12);
  putType(out, RUVOLHD__RLNH_INIT_REPLY);
  return 12;  // status 0 and the empty feature string, rounded up
}

size_t ruvolhd__rlnhMinSize(uint16_t type) {
  switch (type) {
    case RUVOLHD__RLNH_QUERY_NAME:
    case RUVOLHD__RLNH_PUBLISH:
    case RUVOLHD__RLNH_PUBLISH_PEER:
      return 12;
    case RUVOLHD__RLNH_UNPUBLISH:
    case RUVOLHD__RLNH_UNPUBLISH_ACK:
    case RUVOLHD__RLNH_INIT:
    case RUVOLHD__RLNH_INIT_REPLY:
      return 8;
    default:
      return 0;
  }
}

const char* ruvolhd__rlnhName(const uint8_t* payload, size_t size) {
  if (size <= 8) return nullptr;
  const char* name = reinterpret_cast<const char*>(payload + 8);
  return std::memchr(name, 0, size - 8) ? name : nullptr;
}
