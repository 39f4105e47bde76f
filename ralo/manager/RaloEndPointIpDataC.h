#pragma once
// An endpoint's local ('l') or peer ('r') IPv4 address and port.

#include "RaloObjIdC.h"

#include <netinet/in.h>

#include <cstdint>

class RaloEndPointIpDataC : public RaloObjIdC {
public:
    RaloEndPointIpDataC(char kind, std::uint32_t address, std::uint16_t port);

    const char* getAddrString() const { return text; }
    std::uint16_t getPort() const { return port; }
    const sockaddr_in* getAddrStructPtr() const { return &socketAddress; }
    char getKind() const { return kind; }

    // Both exist and their socket addresses are equal.
    static bool compare(const RaloEndPointIpDataC* a, const RaloEndPointIpDataC* b);

private:
    char kind;
    std::uint32_t address;
    std::uint16_t port;
    sockaddr_in socketAddress;
    char text[16];
};
