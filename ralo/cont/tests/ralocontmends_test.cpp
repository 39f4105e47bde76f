// Requests that ralo must not act on: too short for their fields, a crypto
// text length that does not fit the signal, a command-done report from a
// stranger. Each is answered as its kind is answered, and ralo goes on.

#include "support/raloContTestSupport.h"

namespace ralocontmends_test {

const uint32_t replySig = 0xE214;

RaloBytes words(std::initializer_list<uint32_t> values)
{
    RaloBytes bytes(4);
    for (uint32_t value : values) {
        const RaloBytes word = ralotest__net32Bytes(value);
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    return bytes;
}

class RaloContMendsTest : public RaloContTest {
protected:
    // The proxy is up and answers.
    void expectAlive()
    {
        send(0xE203, 8);
        EXPECT_EQ(wait(0xE204).size(), 24u);
    }
};

TEST_F(RaloContMendsTest, ShortRequestsAreAnsweredButNotServed)
{
    startAll();
    struct {
        uint32_t sigNo;
        uint32_t size;
    } const cases[] = {{0xE205, 12}, {0xE206, 15}, {0xE207, 40}, {0xE208, 36}, {0xE209, 8},
                       {0xE20A, 12}, {0xE20B, 20}, {0xE20C, 16}, {0xE20D, 23}, {0xE20E, 8}};
    for (const auto& c : cases) {
        send(c.sigNo, c.size, words({1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(wait(replySig).size(), 28u) << std::hex << c.sigNo;
    }
    EXPECT_TRUE(logged("[RALO] RaloAllocEndpoint of 12 bytes not served\n"));
    EXPECT_EQ(count("retInt = RaloCtrlC::AllocateEndPoint"), 0);

    send(0xE201, 12, words({1}));
    const RaloBytes reply = wait(0xE202);
    ASSERT_EQ(reply.size(), 16u);
    EXPECT_EQ(ralotest__net32(reply, 8), 1u);
    send(0xE203, 8);
    EXPECT_EQ(ralotest__net32(wait(0xE204), 12), 0u);
    EXPECT_TRUE(wait(replySig, 500).empty());
}

TEST_F(RaloContMendsTest, CryptoTextLengthMustFitTheSignal)
{
    startAll();
    const RaloBytes head = words({1, 2, 0x7F000001, 5000, 0x7F000001, 6000});
    struct {
        uint32_t length;
        uint32_t size;
        bool withNul;
    } const cases[] = {{1000, 41, true}, {0xFFFFFFF0u, 41, true}, {5, 45, true}, {5, 46, false}};
    for (const auto& c : cases) {
        RaloBytes payload = head;
        const RaloBytes length = ralotest__net32Bytes(c.length);
        payload.insert(payload.end(), length.begin(), length.end());
        payload.resize(c.size - 4, 'x');
        if (c.withNul) payload.back() = 0;
        send(0xE207, c.size, payload);
        EXPECT_EQ(wait(replySig).size(), 28u) << c.length;
    }
    EXPECT_TRUE(logged("[RALO] RaloOpenIpRx: crypto text length 1000 does not fit 41 bytes, not served\n"));
    EXPECT_EQ(count("RaloCtrlC::IpOpenOneWay"), 0);
    EXPECT_TRUE(wait(replySig, 500).empty());
    expectAlive();
}

TEST_F(RaloContMendsTest, CommandDoneFromAStrangerIsDropped)
{
    startAll();
    const uint32_t me = ruvo__get_spid(me_);
    RaloBytes payload(8);
    memcpy(payload.data() + 4, &me, sizeof me);
    send(0xE213, 28, payload);
    EXPECT_TRUE(logged("[RALO] RaloCommandDone from 0x"));
    EXPECT_TRUE(wait(replySig, 500).empty());
    expectAlive();
}

}  // namespace
