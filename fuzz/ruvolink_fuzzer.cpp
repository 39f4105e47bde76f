// A message from a linked kernel server: the 16-byte connection-manager
// header and its payload, checked and read as the link handler does before
// it acts on them (the acting itself needs the server's process tables),
// and written to the link trace.
#include "ruvolhd_msg.h"
#include "ruvolhd_trace.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

volatile size_t fuzzSink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < RUVOLHD__CM_HEADER) return 0;
    uint8_t header[RUVOLHD__CM_HEADER];
    std::memcpy(header, data, sizeof header);
    RuvolhdCmHeader const cm = ruvolhd__getCm(header);
    // The payload exactly as long as the bytes that came after the header.
    std::vector<uint8_t> const payload(data + RUVOLHD__CM_HEADER, data + size);
    uint32_t const payloadSize = static_cast<uint32_t>(payload.size());
    ruvOlhd_trace__('i', 1, 5, header, payload.data(), payloadSize);
    fuzzSink = ruvolhd__isCmControl(header, RUVOLHD__CM_PING) + ruvolhd__isCmControl(header, RUVOLHD__CM_PONG);
    if (cm.version != RUVOLHD__CM_VERSION || cm.type != RUVOLHD__CM_UDATA) return 0;
    if (cm.source != 0 || cm.destination != 0 || payloadSize < 4) return 0;
    uint16_t const type = uint16_t(payload[2] << 8 | payload[3]);
    size_t const minimum = ruvolhd__rlnhMinSize(type);
    if (minimum == 0 || payloadSize < minimum) return 0;
    fuzzSink = ruvolhd__getBe32(payload.data() + 4);
    if (type == RUVOLHD__RLNH_QUERY_NAME || type == RUVOLHD__RLNH_PUBLISH) {
        if (char const* name = ruvolhd__rlnhName(payload.data(), payloadSize)) fuzzSink = std::strlen(name);
    } else if (type == RUVOLHD__RLNH_PUBLISH_PEER) {
        fuzzSink = ruvolhd__getBe32(payload.data() + 8);
    }
    return 0;
}
