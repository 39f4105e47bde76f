#pragma once
// A UDP party on loopback, the far end of a stream that ralo relays; it
// also reads the TOS byte of what it gets.

#include <cstdint>
#include <vector>

class UdpPartyC {
public:
    // Port 0 takes any free one.
    explicit UdpPartyC(uint16_t port = 0);
    ~UdpPartyC();
    UdpPartyC(UdpPartyC const&) = delete;
    UdpPartyC& operator=(UdpPartyC const&) = delete;
    // False when the port was taken.
    bool bound() const { return bound_; }
    uint16_t port() const { return port_; }
    void sendTo(uint16_t port, const std::vector<unsigned char>& bytes) const;
    // The next datagram within limitMs (empty when none) and its TOS byte.
    std::vector<unsigned char> receive(int limitMs, int* tos = nullptr) const;

private:
    int fd_ = -1;
    bool bound_ = false;
    uint16_t port_ = 0;
};

// A port that was free a moment ago.
uint16_t udpparty__freePort();

// Sends until one packet arrives at the other party (a new relay may not
// watch its socket yet); the packet that arrived, empty when none did.
// ralo's NAT opening packets to a silent side are passed over.
std::vector<unsigned char> udpparty__relay(const UdpPartyC& from, uint16_t to, const UdpPartyC& at,
                                           const std::vector<unsigned char>& packet, int* tos = nullptr);
