#pragma once
// Trace of one link-protocol message while print channel 0xA1 is on.
// Directions: 'I' read and 'O' written by the connection layer, 'i'
// dispatched and 'o' written by the link handler. The trace never changes
// or stops a message.

#include <cstdint>

#include "ruvolhd_msg.h"

void ruvOlhd_trace__(char direction, uint32_t ref, int sd, const uint8_t header[RUVOLHD__CM_HEADER],
                     const uint8_t* payload, uint32_t size);
