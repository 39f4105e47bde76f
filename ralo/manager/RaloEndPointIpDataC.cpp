#include "RaloEndPointIpDataC.h"

#include <arpa/inet.h>

#include <cstring>

RaloEndPointIpDataC::RaloEndPointIpDataC(char kindOf, std::uint32_t addressOf, std::uint16_t portOf)
    : kind(kindOf), address(addressOf), port(portOf), socketAddress{}, text{} {
    setNewFL(__FILE__, __LINE__, "RaloEndPointIpDataC");
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(port);
    socketAddress.sin_addr.s_addr = htonl(address);
    inet_ntop(AF_INET, &socketAddress.sin_addr, text, sizeof text);
}

bool RaloEndPointIpDataC::compare(const RaloEndPointIpDataC* a, const RaloEndPointIpDataC* b) {
    return a != nullptr && b != nullptr && std::memcmp(&a->socketAddress, &b->socketAddress, sizeof a->socketAddress) == 0;
}
