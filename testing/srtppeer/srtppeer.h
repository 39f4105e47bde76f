#ifndef SRTPPEER_H
#define SRTPPEER_H

// One direction of SRTP keyed from 30 bytes of master key and salt, for any
// SSRC: protects what a test sends into ralo and checks what comes out.

#include <srtp2/srtp.h>

#include <cstdint>
#include <string>
#include <vector>

enum class SrtpPeerSuite { Sha1_80 = 1, Sha1_32 = 2 };

class SrtpPeerC {
public:
    enum Direction { Protect, Unprotect };
    SrtpPeerC(Direction direction, SrtpPeerSuite suite, const unsigned char keyAndSalt[30]);
    ~SrtpPeerC();
    SrtpPeerC(SrtpPeerC const&) = delete;
    SrtpPeerC& operator=(SrtpPeerC const&) = delete;

    // In place; the buffer grows by the trailer on protect. Returns the
    // libsrtp error code.
    int protect(std::vector<unsigned char>& packet);
    int unprotect(std::vector<unsigned char>& packet);
    // The same on a buffer with room for the trailer behind *length.
    int protect(unsigned char* packet, int* length);
    int unprotect(unsigned char* packet, int* length);

private:
    srtp_t session_ = nullptr;
    unsigned char key_[30];
};

// An RTP packet: version 2, the given payload type, sequence, timestamp,
// SSRC, then the payload bytes.
std::vector<unsigned char> srtpPeerRtpPacket(uint32_t ssrc, uint16_t sequence, uint32_t timestamp,
                                             const std::vector<unsigned char>& payload, unsigned char type = 0);

// The SDES text that offers this key: "crypto:1 AES_CM_128_HMAC_SHA1_80
// inline:<key and salt in base64>".
std::string srtpPeerCryptoText(const unsigned char keyAndSalt[30]);

#endif
