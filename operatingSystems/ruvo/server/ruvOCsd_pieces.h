#pragma once
// One write of up to two borrowed pieces through the socket-descriptor layer
// (the layer copies what has to wait).

#include <cstdint>

void ruvOCsd__writePieces(int sd, const void* first, uint32_t firstLength, const void* second, uint32_t secondLength);
