#include "srtppeer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace {
std::once_flag libraryOnce;
const size_t kTrailerRoom = 16;
}

SrtpPeerC::SrtpPeerC(Direction direction, SrtpPeerSuite suite, const unsigned char keyAndSalt[30])
{
    std::call_once(libraryOnce, [] { srtp_init(); });
    std::memcpy(key_, keyAndSalt, sizeof(key_));
    srtp_policy_t policy;
    std::memset(&policy, 0, sizeof(policy));
    if (suite == SrtpPeerSuite::Sha1_80) {
        srtp_crypto_policy_set_rtp_default(&policy.rtp);
    } else {
        srtp_crypto_policy_set_aes_cm_128_hmac_sha1_32(&policy.rtp);
    }
    srtp_crypto_policy_set_rtcp_default(&policy.rtcp);
    policy.ssrc.type = direction == Protect ? ssrc_any_outbound : ssrc_any_inbound;
    policy.key = key_;
    if (srtp_create(&session_, &policy) != srtp_err_status_ok) {
        throw std::runtime_error("srtp_create failed");
    }
}

SrtpPeerC::~SrtpPeerC()
{
    srtp_dealloc(session_);
}

int SrtpPeerC::protect(unsigned char* packet, int* length)
{
    return srtp_protect(session_, packet, length);
}

int SrtpPeerC::unprotect(unsigned char* packet, int* length)
{
    return srtp_unprotect(session_, packet, length);
}

int SrtpPeerC::protect(std::vector<unsigned char>& packet)
{
    int length = static_cast<int>(packet.size());
    packet.resize(packet.size() + kTrailerRoom);
    const int error = protect(packet.data(), &length);
    packet.resize(error == srtp_err_status_ok ? static_cast<size_t>(length) : packet.size() - kTrailerRoom);
    return error;
}

int SrtpPeerC::unprotect(std::vector<unsigned char>& packet)
{
    int length = static_cast<int>(packet.size());
    const int error = unprotect(packet.data(), &length);
    if (error == srtp_err_status_ok) {
        packet.resize(static_cast<size_t>(length));
    }
    return error;
}

std::vector<unsigned char> srtpPeerRtpPacket(uint32_t ssrc, uint16_t sequence, uint32_t timestamp,
                                             const std::vector<unsigned char>& payload, unsigned char type)
{
    const unsigned char head[12] = {
        0x80, type, static_cast<unsigned char>(sequence >> 8), static_cast<unsigned char>(sequence),
        static_cast<unsigned char>(timestamp >> 24), static_cast<unsigned char>(timestamp >> 16),
        static_cast<unsigned char>(timestamp >> 8), static_cast<unsigned char>(timestamp),
        static_cast<unsigned char>(ssrc >> 24), static_cast<unsigned char>(ssrc >> 16),
        static_cast<unsigned char>(ssrc >> 8), static_cast<unsigned char>(ssrc)};
    // Sized once: growing a vector built from a list trips a false bounds warning of g++ 12.
    std::vector<unsigned char> packet(sizeof head + payload.size());
    std::copy(head, head + sizeof head, packet.begin());
    std::copy(payload.begin(), payload.end(), packet.begin() + sizeof head);
    return packet;
}

std::string srtpPeerCryptoText(const unsigned char keyAndSalt[30]) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (int i = 0; i < 30; i += 3) {
        const unsigned triple = (keyAndSalt[i] << 16) | (keyAndSalt[i + 1] << 8) | keyAndSalt[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) text += alphabet[(triple >> shift) & 63];
    }
    return "crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + text;
}
