#include "ralosrtp.h"
#include "srtppeer.h"

#include "RaloEnvC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace ralosrtp_test {

const size_t kTrailerRoom = 10;

std::mutex linesMutex;
std::vector<std::string> lines;

void collect(RaloCtrlTraceEntryS* entry)
{
    {
        std::lock_guard<std::mutex> lock(linesMutex);
        lines.push_back(std::string(entry->kindText) + " " + entry->text);
    }
    RaloEnvC::traceEntryBack(&entry);
}

int countLines(const std::string& part)
{
    std::lock_guard<std::mutex> lock(linesMutex);
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

struct KeyS {
    unsigned char bytes[30];
    explicit KeyS(unsigned char seed)
    {
        for (int i = 0; i < 30; ++i) {
            bytes[i] = static_cast<unsigned char>(seed + 7 * i);
        }
    }
    const unsigned char* key() const { return bytes; }
    const unsigned char* salt() const { return bytes + 16; }
};

// A wrapper context in a block of its own, as a worker slot holds it.
class Context {
public:
    explicit Context(char mode) : block_(static_cast<size_t>(ralosrtp__getDataLen()), 0xEE)
    {
        ralosrtp__init(1, 11, block_.data(), mode);
    }
    ~Context() { ralosrtp__exit(block_.data()); }
    void* get() { return block_.data(); }
    const std::vector<unsigned char>& block() const { return block_; }
    int setKey(const KeyS& key, uint32_t policy = RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_80)
    {
        return ralosrtp__setData(get(), policy, 16, key.key(), 14, key.salt());
    }
    int protect(std::vector<unsigned char>& packet)
    {
        return run(ralosrtp__protect, packet);
    }
    int unprotect(std::vector<unsigned char>& packet)
    {
        return run(ralosrtp__unprotect, packet);
    }

private:
    int run(int (*f)(void*, unsigned char*, int*), std::vector<unsigned char>& packet)
    {
        int length = static_cast<int>(packet.size());
        packet.resize(packet.size() + kTrailerRoom);
        const int result = f(get(), packet.data(), &length);
        packet.resize(result == 0 ? static_cast<size_t>(length) : packet.size() - kTrailerRoom);
        return result;
    }
    std::vector<unsigned char> block_;
};

bool contains(const std::vector<unsigned char>& block, const unsigned char* bytes, size_t length)
{
    return std::search(block.begin(), block.end(), bytes, bytes + length) != block.end();
}

const std::vector<unsigned char> kPayload = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

class RaloSrtp : public testing::Test {
protected:
    void SetUp() override
    {
        RaloEnvC::traceEnable(collect);
        ASSERT_EQ(0, ralosrtp__initAll());
    }
    void TearDown() override { RaloEnvC::traceEnable(nullptr); }
};

struct SuiteCase {
    const char* name;
    SrtpPeerSuite suite;
    uint32_t policy;
    size_t tag;
};

class RaloSrtpSuite : public RaloSrtp, public testing::WithParamInterface<SuiteCase> {};

TEST_P(RaloSrtpSuite, RoundTripWithAnIndependentPeer)
{
    const SuiteCase& c = GetParam();
    const KeyS key(3);
    SrtpPeerC peerOut(SrtpPeerC::Protect, c.suite, key.bytes);
    SrtpPeerC peerIn(SrtpPeerC::Unprotect, c.suite, key.bytes);
    Context input('I');
    Context output('O');
    ASSERT_EQ(0, input.setKey(key, c.policy));
    ASSERT_EQ(0, output.setKey(key, c.policy));
    for (uint16_t sequence = 1; sequence <= 5; ++sequence) {
        const std::vector<unsigned char> plain = srtpPeerRtpPacket(0x1234, sequence, sequence * 160u, kPayload);
        std::vector<unsigned char> packet = plain;
        ASSERT_EQ(0, peerOut.protect(packet));
        ASSERT_EQ(plain.size() + c.tag, packet.size());
        ASSERT_EQ(0, input.unprotect(packet)) << sequence;
        EXPECT_EQ(plain, packet);
        ASSERT_EQ(0, output.protect(packet));
        ASSERT_EQ(plain.size() + c.tag, packet.size());
        ASSERT_EQ(0, peerIn.unprotect(packet)) << sequence;
        EXPECT_EQ(plain, packet);
    }
}

INSTANTIATE_TEST_SUITE_P(Suites, RaloSrtpSuite,
                         testing::Values(SuiteCase{"Sha1_80", SrtpPeerSuite::Sha1_80,
                                                   RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_80, 10},
                                         SuiteCase{"Sha1_32", SrtpPeerSuite::Sha1_32,
                                                   RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_32, 4}),
                         [](const testing::TestParamInfo<SuiteCase>& info) { return info.param.name; });

// The edge cases of the wrapper, one row each.
struct EdgeCase {
    const char* name;
    char mode;
    int keyLength;
    int saltLength;
    bool keyed;        // a valid key was set before the packet
    size_t packetSize; // 0: no packet
    int setDataResult;
    int packetResult;
};

class RaloSrtpEdge : public RaloSrtp, public testing::WithParamInterface<EdgeCase> {};

TEST_P(RaloSrtpEdge, Results)
{
    const EdgeCase& c = GetParam();
    const KeyS key(9);
    Context context(c.mode);
    if (c.keyed) {
        ASSERT_EQ(0, context.setKey(key));
    }
    if (c.keyLength != 0) {
        EXPECT_EQ(c.setDataResult, ralosrtp__setData(context.get(), RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_80,
                                                     c.keyLength, key.key(), c.saltLength, key.salt()));
    }
    if (c.packetSize != 0) {
        std::vector<unsigned char> packet = srtpPeerRtpPacket(0x55, 1, 1, kPayload);
        packet.resize(c.packetSize);
        SrtpPeerC peer(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, key.bytes);
        if (c.mode == 'I' && c.packetSize >= 12) {
            ASSERT_EQ(0, peer.protect(packet));
        }
        EXPECT_EQ(c.packetResult, c.mode == 'I' ? context.unprotect(packet) : context.protect(packet));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaloSrtpEdge,
    testing::Values(EdgeCase{"KeyAndSaltAccepted", 'O', 16, 14, false, 0, 0, 0},
                    EdgeCase{"SaltOfThirteen", 'O', 16, 13, false, 0, RALOSRTP_BAD_SALT_LENGTH, 0},
                    EdgeCase{"KeyOfFifteen", 'O', 15, 14, false, 0, RALOSRTP_BAD_KEY_LENGTH, 0},
                    EdgeCase{"ProtectWithoutKey", 'O', 0, 0, false, 32, 0, RALOSRTP_PROTECT_NO_SESSION},
                    EdgeCase{"UnprotectWithoutKey", 'I', 0, 0, false, 32, 0, RALOSRTP_UNPROTECT_NO_SESSION},
                    EdgeCase{"RefusedKeyKeepsNoSession", 'O', 15, 14, false, 32, RALOSRTP_BAD_KEY_LENGTH,
                             RALOSRTP_PROTECT_NO_SESSION},
                    EdgeCase{"ProtectShortPacket", 'O', 0, 0, true, 11, 0,
                             RALOSRTP_LIB_ERROR + srtp_err_status_bad_param},
                    EdgeCase{"UnprotectShortPacket", 'I', 0, 0, true, 11, 0,
                             RALOSRTP_LIB_ERROR + srtp_err_status_bad_param},
                    EdgeCase{"ProtectHeaderOnly", 'O', 0, 0, true, 12, 0, 0}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

TEST(RaloSrtpErrString, Texts)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, " < nothing to report > "},
        {1, "unspecified failure"},
        {7, "authentication failure"},
        {15, "can't use key any more"},
        {16, " < no error string available > "},
        {17, "error in use POSIX signals"},
        {21, "error pasring data"},
        {24, "error while using pfkey"},
        {25, " < no error string available > "},
        {-1, " < no error string available > "},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.text, srtp_err_string(c.code)) << c.code;
    }
}

TEST_F(RaloSrtp, AlternatingSsrcsReplaceTheOutputStreamEachTime)
{
    const KeyS key(5);
    SrtpPeerC peer(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, key.bytes);
    Context output('O');
    ASSERT_EQ(0, output.setKey(key));
    const uint32_t ssrcs[] = {0xA1, 0xB2, 0xA1, 0xB2};
    for (uint16_t i = 0; i < 4; ++i) {
        std::vector<unsigned char> packet = srtpPeerRtpPacket(ssrcs[i], static_cast<uint16_t>(i + 1), 0, kPayload);
        ASSERT_EQ(0, output.protect(packet));
    }
    EXPECT_EQ(4, countLines("stream add("));
    EXPECT_EQ(3, countLines("  stream remove"));
}

TEST_F(RaloSrtp, NewKeyTakesOverAtTheNextPacket)
{
    const KeyS first(1);
    const KeyS second(2);
    Context output('O');
    ASSERT_EQ(0, output.setKey(first));
    std::vector<unsigned char> packet = srtpPeerRtpPacket(0x77, 1, 0, kPayload);
    ASSERT_EQ(0, output.protect(packet));
    ASSERT_EQ(0, output.setKey(second));
    packet = srtpPeerRtpPacket(0x77, 2, 0, kPayload);
    ASSERT_EQ(0, output.protect(packet));
    SrtpPeerC peer(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_80, second.bytes);
    EXPECT_EQ(0, peer.unprotect(packet));
    // Once after the first key, once after the second.
    EXPECT_EQ(2, countLines("ssrc=0x00000077  newkey"));
}

TEST_F(RaloSrtp, NewSuiteTakesOverAtTheNextPacket)
{
    const KeyS key(4);
    Context output('O');
    ASSERT_EQ(0, output.setKey(key));
    std::vector<unsigned char> packet = srtpPeerRtpPacket(0x78, 1, 0, kPayload);
    ASSERT_EQ(0, output.protect(packet));
    ASSERT_EQ(0, output.setKey(key, RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_32));
    const std::vector<unsigned char> plain = srtpPeerRtpPacket(0x78, 2, 0, kPayload);
    packet = plain;
    ASSERT_EQ(0, output.protect(packet));
    EXPECT_EQ(plain.size() + 4, packet.size());
    SrtpPeerC peer(SrtpPeerC::Unprotect, SrtpPeerSuite::Sha1_32, key.bytes);
    EXPECT_EQ(0, peer.unprotect(packet));
}

TEST_F(RaloSrtp, ForeignSsrcThatFailsAuthenticationKeepsTheStream)
{
    const KeyS key(6);
    const KeyS other(8);
    SrtpPeerC peer(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, key.bytes);
    SrtpPeerC forger(SrtpPeerC::Protect, SrtpPeerSuite::Sha1_80, other.bytes);
    Context input('I');
    ASSERT_EQ(0, input.setKey(key));

    std::vector<unsigned char> first = srtpPeerRtpPacket(0x100, 1, 0, kPayload);
    ASSERT_EQ(0, peer.protect(first));
    const std::vector<unsigned char> replay = first;
    ASSERT_EQ(0, input.unprotect(first));

    std::vector<unsigned char> forged = srtpPeerRtpPacket(0x200, 1, 0, kPayload);
    ASSERT_EQ(0, forger.protect(forged));
    EXPECT_EQ(RALOSRTP_LIB_ERROR + srtp_err_status_auth_fail, input.unprotect(forged));

    // The old stream and its replay window are still there.
    std::vector<unsigned char> again = replay;
    EXPECT_EQ(RALOSRTP_LIB_ERROR + srtp_err_status_replay_fail, input.unprotect(again));
    std::vector<unsigned char> second = srtpPeerRtpPacket(0x100, 2, 0, kPayload);
    ASSERT_EQ(0, peer.protect(second));
    EXPECT_EQ(0, input.unprotect(second));

    // A genuine new SSRC takes over.
    std::vector<unsigned char> genuine = srtpPeerRtpPacket(0x300, 1, 0, kPayload);
    ASSERT_EQ(0, peer.protect(genuine));
    EXPECT_EQ(0, input.unprotect(genuine));
    std::vector<unsigned char> old = srtpPeerRtpPacket(0x100, 3, 0, kPayload);
    ASSERT_EQ(0, peer.protect(old));
    EXPECT_EQ(0, input.unprotect(old));
    EXPECT_EQ(1, countLines("ssrc=0x00000300  stream remove"));
}

TEST_F(RaloSrtp, KeyBytesAreWipedOnReKeyAndRelease)
{
    const KeyS first(10);
    const KeyS second(50);
    std::vector<unsigned char> block(static_cast<size_t>(ralosrtp__getDataLen()));
    ralosrtp__init(1, 12, block.data(), 'O');
    ASSERT_EQ(0, ralosrtp__setData(block.data(), RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_80, 16, first.key(), 14,
                                   first.salt()));
    EXPECT_TRUE(contains(block, first.bytes, 30));
    ASSERT_EQ(0, ralosrtp__setData(block.data(), RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_80, 16, second.key(), 14,
                                   second.salt()));
    EXPECT_FALSE(contains(block, first.bytes, 8));
    EXPECT_FALSE(contains(block, first.salt(), 8));
    ASSERT_EQ(0, ralosrtp__exit(block.data()));
    EXPECT_FALSE(contains(block, second.bytes, 8));
    EXPECT_FALSE(contains(block, second.salt(), 8));
}

TEST_F(RaloSrtp, TracesNeverShowKeyBytes)
{
    const KeyS key(0x41);
    Context output('O');
    ASSERT_EQ(0, output.setKey(key));
    std::vector<unsigned char> packet = srtpPeerRtpPacket(0x99, 1, 0, kPayload);
    ASSERT_EQ(0, output.protect(packet));
    std::lock_guard<std::mutex> lock(linesMutex);
    ASSERT_FALSE(lines.empty());
    const std::string keyText(reinterpret_cast<const char*>(key.bytes), 8);
    for (const std::string& line : lines) {
        EXPECT_EQ(std::string::npos, line.find(keyText)) << line;
    }
}

} // namespace
