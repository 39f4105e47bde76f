#ifndef RALONATHOLEPACKET_H
#define RALONATHOLEPACKET_H

// The packet that opens a NAT mapping towards a peer before media flows.

#include <cstdint>

// Writes the packet for the opener mode and heartbeat counter into data
// (room for 64 bytes) and returns its length: in mode 2 an RTP header of
// payload type 20, otherwise 64 zero bytes.
int raloNatHolePacket(std::uint32_t mode, std::uint32_t heartBeat, unsigned char* data);

#endif
