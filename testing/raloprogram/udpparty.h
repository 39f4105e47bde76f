#pragma once
// A UDP party on loopback, the far end of a stream that ralo relays; it
// also reads the TOS byte of what it gets.

#include <cstdint>
#include <functional>
#include <vector>

class SrtpPeerC;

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

// What ralo sends the far end of a receive side that stays silent, to open
// a NAT's way in: a bare RTP header of payload type 20 and SSRC 0x4A3B2C1D,
// or 64 zero bytes.
bool udpparty__natOpening(const std::vector<unsigned char>& packet);

// A port that was free a moment ago.
uint16_t udpparty__freePort();

// The packet a stream sends at its try n.
using UdpPartyStreamF = std::function<std::vector<unsigned char>(unsigned n)>;

// Sends the stream's next packet until one arrives at the other party, as
// a stream keeps sending: a new relay may not watch its socket yet, and one
// not yet connected drops what it took, which SRTP then refuses to take
// again. The packet that arrived, empty when none did within the tests'
// patience. ralo's NAT opening packets to a silent side are passed over,
// and counted in natOpenings where given.
std::vector<unsigned char> udpparty__relay(const UdpPartyC& from, uint16_t to, const UdpPartyC& at,
                                           const UdpPartyStreamF& stream, int* tos = nullptr,
                                           unsigned* natOpenings = nullptr);

// Voice of the SSRC from one party through ralo to the other, protected by
// protect and unprotected by unprotect where given: what arrives is one of
// the packets sent.
void udpparty__expectFlow(const UdpPartyC& from, uint16_t to, const UdpPartyC& at, uint32_t ssrc, SrtpPeerC* protect,
                          SrtpPeerC* unprotect, int* tos = nullptr);

// The voice packet of the SSRC at try n of its stream, protected by protect
// when given.
std::vector<unsigned char> udpparty__voice(uint32_t ssrc, unsigned n, SrtpPeerC* protect = nullptr);
