// ralo's SRTP runs its AES and HMAC on OpenSSL; the far end here is a plain
// libsrtp2 session on the library's own arithmetic. Only a child process
// registers the OpenSSL types, so the two ends never share an
// implementation.
#include "ralosrtp.h"
#include "ralosrtp_openssl.h"
#include "srtppeer.h"

#include "RaloEnvC.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace ralosrtp_openssl_test {

using Bytes = std::vector<unsigned char>;

struct OutcomeS {
    int32_t result;
    Bytes packet;
};

const size_t kTrailerRoom = 10;

void discard(RaloCtrlTraceEntryS* entry)
{
    RaloEnvC::traceEntryBack(&entry);
}

bool writeAll(int fd, const void* data, size_t length)
{
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t n = write(fd, p, length);
        if (n <= 0) {
            return false;
        }
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, size_t length)
{
    char* p = static_cast<char*>(data);
    while (length > 0) {
        const ssize_t n = read(fd, p, length);
        if (n <= 0) {
            return false;
        }
        p += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// Runs ralo's side in a child with the OpenSSL types registered and brings
// back what it produced. A child that could not register answers nothing.
std::vector<OutcomeS> inRalo(const std::function<std::vector<OutcomeS>()>& work)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        RaloEnvC::traceEnable(discard);
        // The test process's own peer may have initialised the library
        // before the fork, which makes ralosrtp__initAll fail on srtp_init.
        ralosrtp__initAll();
        if (ralosrtp__useOpenSsl() == 0 && ralosrtp__openSslInUse()) {
            for (const OutcomeS& o : work()) {
                const uint32_t length = static_cast<uint32_t>(o.packet.size());
                if (!writeAll(fds[1], &o.result, sizeof o.result) || !writeAll(fds[1], &length, sizeof length) ||
                    !writeAll(fds[1], o.packet.data(), length)) {
                    _exit(2);
                }
            }
        }
        _exit(0);
    }
    close(fds[1]);
    std::vector<OutcomeS> outcomes;
    OutcomeS o;
    uint32_t length = 0;
    while (readAll(fds[0], &o.result, sizeof o.result) && readAll(fds[0], &length, sizeof length)) {
        o.packet.assign(length, 0);
        if (!readAll(fds[0], o.packet.data(), length)) {
            break;
        }
        outcomes.push_back(o);
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return outcomes;
}

struct KeyS {
    unsigned char bytes[30];
    explicit KeyS(unsigned char seed)
    {
        for (int i = 0; i < 30; ++i) {
            bytes[i] = static_cast<unsigned char>(seed * 13 + 5 * i);
        }
    }
};

// Payload lengths around the AES block and up to the largest relayed packet.
const size_t kPayloadLengths[] = {160, 0, 1, 15, 16, 17, 33, 686};
const int kGenuine = sizeof kPayloadLengths / sizeof kPayloadLengths[0];

Bytes plainPacket(int index)
{
    Bytes payload(kPayloadLengths[index]);
    for (size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<unsigned char>(i * 7 + static_cast<size_t>(index));
    }
    return srtpPeerRtpPacket(0x5A5A0001, static_cast<uint16_t>(100 + index), 160u * static_cast<uint32_t>(index),
                             payload);
}

// Runs one ralo context over the packets in order.
std::vector<OutcomeS> raloPass(char mode, uint32_t policy, const KeyS& key, const std::vector<Bytes>& packets)
{
    std::vector<unsigned char> block(static_cast<size_t>(ralosrtp__getDataLen()));
    ralosrtp__init(0, 11, block.data(), mode);
    std::vector<OutcomeS> outcomes;
    if (ralosrtp__setData(block.data(), policy, 16, key.bytes, 14, key.bytes + 16) != 0) {
        return outcomes;
    }
    for (Bytes packet : packets) {
        int length = static_cast<int>(packet.size());
        packet.resize(packet.size() + kTrailerRoom);
        const int result = mode == 'O' ? ralosrtp__protect(block.data(), packet.data(), &length)
                                       : ralosrtp__unprotect(block.data(), packet.data(), &length);
        packet.resize(result == 0 ? static_cast<size_t>(length) : 0);
        outcomes.push_back(OutcomeS{result, packet});
    }
    ralosrtp__exit(block.data());
    return outcomes;
}

Bytes brokenTag(Bytes packet)
{
    packet.back() ^= 0x01;
    return packet;
}

struct SuiteCase {
    const char* name;
    SrtpPeerSuite suite;
    uint32_t policy;
    size_t tag;
};

class RaloSrtpOpenSsl : public testing::TestWithParam<SuiteCase> {
protected:
    void SetUp() override { ASSERT_FALSE(ralosrtp__openSslInUse()); }
};

TEST_P(RaloSrtpOpenSsl, RaloProtectsTheLibraryUnprotects)
{
    const SuiteCase& c = GetParam();
    const KeyS key(1);
    std::vector<Bytes> plain;
    for (int i = 0; i < kGenuine; ++i) {
        plain.push_back(plainPacket(i));
    }
    const std::vector<OutcomeS> produced = inRalo([&] { return raloPass('O', c.policy, key, plain); });
    ASSERT_EQ(plain.size(), produced.size());
    SrtpPeerC peer(SrtpPeerC::Unprotect, c.suite, key.bytes);
    for (int i = 0; i < kGenuine; ++i) {
        ASSERT_EQ(0, produced[i].result) << i;
        ASSERT_EQ(plain[i].size() + c.tag, produced[i].packet.size()) << i;
        if (i == kGenuine - 1) {
            Bytes forged = brokenTag(produced[i].packet);
            EXPECT_EQ(srtp_err_status_auth_fail, peer.unprotect(forged));
        }
        Bytes packet = produced[i].packet;
        ASSERT_EQ(0, peer.unprotect(packet)) << i;
        EXPECT_EQ(plain[i], packet) << i;
    }
    Bytes replay = produced[3].packet;
    EXPECT_EQ(srtp_err_status_replay_fail, peer.unprotect(replay));
}

TEST_P(RaloSrtpOpenSsl, TheLibraryProtectsRaloUnprotects)
{
    const SuiteCase& c = GetParam();
    const KeyS key(2);
    SrtpPeerC peer(SrtpPeerC::Protect, c.suite, key.bytes);
    std::vector<Bytes> plain;
    std::vector<Bytes> sent;
    for (int i = 0; i < kGenuine; ++i) {
        plain.push_back(plainPacket(i));
        Bytes packet = plain.back();
        ASSERT_EQ(0, peer.protect(packet));
        sent.push_back(packet);
    }
    // Each genuine packet, then the third again, then the last one first
    // with a broken tag and then intact.
    std::vector<Bytes> input(sent.begin(), sent.end() - 1);
    input.push_back(sent[2]);
    input.push_back(brokenTag(sent.back()));
    input.push_back(sent.back());
    const std::vector<OutcomeS> got = inRalo([&] { return raloPass('I', c.policy, key, input); });
    ASSERT_EQ(input.size(), got.size());
    for (int i = 0; i < kGenuine - 1; ++i) {
        ASSERT_EQ(0, got[i].result) << i;
        EXPECT_EQ(plain[i], got[i].packet) << i;
    }
    EXPECT_EQ(RALOSRTP_LIB_ERROR + srtp_err_status_replay_fail, got[kGenuine - 1].result);
    EXPECT_EQ(RALOSRTP_LIB_ERROR + srtp_err_status_auth_fail, got[kGenuine].result);
    EXPECT_EQ(0, got[kGenuine + 1].result);
    EXPECT_EQ(plain.back(), got[kGenuine + 1].packet);
}

INSTANTIATE_TEST_SUITE_P(Suites, RaloSrtpOpenSsl,
                         testing::Values(SuiteCase{"Sha1_80", SrtpPeerSuite::Sha1_80,
                                                   RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_80, 10},
                                         SuiteCase{"Sha1_32", SrtpPeerSuite::Sha1_32,
                                                   RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_32, 4}),
                         [](const testing::TestParamInfo<SuiteCase>& info) { return info.param.name; });

} // namespace
