// What the endpoints do with the commands, seen from the parties and from
// the records the workers get.

#include "support/raloproxy.h"

#include "RaloCtrlC.h"
#include "srtppeer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ralomanager_endpoint_test {

std::string reconciled(std::uint32_t portRef, std::uint32_t channel) {
    return "handleNewData-1 PortRef=" + std::to_string(portRef) + " Channel=" + std::to_string(channel) + " ";
}

const char* const restartLine = "SocketRecvReStart index=";

std::vector<unsigned char> packet(std::uint16_t sequence) {
    return srtpPeerRtpPacket(0x77, sequence, sequence * 160u, std::vector<unsigned char>(40, 0x11));
}

struct EndPointCaseS {
    const char* name;
    std::function<void(std::uint32_t portRef)> run;
};

const EndPointCaseS endPointCases[] = {
    {"an open repeated with the same addresses sends no restart",
     [](std::uint32_t portRef) {
         PartyC a;
         const std::uint16_t local = raloproxy__freePort();
         raloproxy__alloc(portRef, 1);
         raloproxy__openChecked(false, portRef, 1, local, a);
         raloproxy__waitTraces("SocketRecvStart index=", 1);
         ralotest__clearTraces();
         raloproxy__openChecked(false, portRef, 1, local, a);
         // The manager has reconciled the endpoint, and its worker taken
         // whatever came of that.
         ASSERT_TRUE(raloproxy__echoed());
         raloproxy__workerCaughtUp(portRef, 1);
         EXPECT_EQ(ralotest__countTraces(reconciled(portRef, 1)), 1);
         EXPECT_EQ(ralotest__countTraces(restartLine), 0);
         raloproxy__free(portRef, 1);
     }},
    {"opening rx requests the target again",
     [](std::uint32_t portRef) {
         PartyC parties[3];
         std::uint16_t locals[3];
         for (std::uint32_t channel = 1; channel <= 3; ++channel) {
             locals[channel - 1] = raloproxy__freePort();
             raloproxy__openBoth(portRef, channel, locals[channel - 1], parties[channel - 1]);
         }
         raloproxy__alloc(portRef, 4);
         // 1 sends into 2; 4 takes 2 as its target as well; 1 is then
         // connected to 3 while 2 stays its working target.
         raloproxy__connect(true, false, portRef, 2, portRef, 1);
         raloproxy__connect(true, false, portRef, 2, portRef, 4);
         raloproxy__connect(true, false, portRef, 3, portRef, 1);
         ASSERT_TRUE(raloproxy__relays(parties[0], locals[0], parties[1], 1));
         // A command on 1 drops its pending request for 3.
         raloproxy__openChecked(true, portRef, 1, locals[0], parties[0]);
         // Deleting 2 leaves 1 connected to 3 without a working target.
         raloproxy__free(portRef, 2);
         raloproxy__openChecked(true, portRef, 1, locals[0], parties[0]);
         parties[0].sendTo(locals[0], packet(2));
         EXPECT_TRUE(parties[2].receive(300).empty());
         raloproxy__openChecked(false, portRef, 1, locals[0], parties[0]);
         EXPECT_TRUE(raloproxy__relays(parties[0], locals[0], parties[2], 3));
         for (std::uint32_t channel : {1u, 3u, 4u}) raloproxy__free(portRef, channel);
     }},
    {"a target without a socket is -1 at first, then re-commanded",
     [](std::uint32_t portRef) {
         PartyC a;
         PartyC b;
         const std::uint16_t localA = raloproxy__freePort();
         const std::uint16_t localB = raloproxy__freePort();
         raloproxy__alloc(portRef, 1);
         raloproxy__alloc(portRef, 2);
         raloproxy__openChecked(false, portRef, 1, localA, a);
         // The start has no target either.
         raloproxy__workerCaughtUp(portRef, 1);
         ralotest__clearTraces();
         raloproxy__connect(true, false, portRef, 2, portRef, 1);
         ASSERT_TRUE(raloproxy__echoed());
         raloproxy__workerCaughtUp(portRef, 1);
         EXPECT_EQ(ralotest__countTraces("sendSocket=xxxx"), 1);
         a.sendTo(localA, packet(1));
         EXPECT_TRUE(b.receive(200).empty());
         // The target's socket comes with its own open; the source follows.
         raloproxy__openChecked(true, portRef, 2, localB, b);
         EXPECT_TRUE(raloproxy__relays(a, localA, b, 2));
         raloproxy__free(portRef, 1);
         raloproxy__free(portRef, 2);
     }},
    {"the chain X to Y to Z stops at nesting 2",
     [](std::uint32_t portRef) {
         PartyC parties[3];
         std::uint16_t locals[3];
         for (std::uint32_t channel = 1; channel <= 3; ++channel) {
             locals[channel - 1] = raloproxy__freePort();
             raloproxy__openBoth(portRef, channel, locals[channel - 1], parties[channel - 1]);
         }
         raloproxy__connect(true, false, portRef, 2, portRef, 1);
         raloproxy__connect(true, false, portRef, 3, portRef, 2);
         ASSERT_TRUE(raloproxy__echoed());
         ralotest__clearTraces();
         PartyC other;
         raloproxy__openChecked(true, portRef, 3, locals[2], other);
         // The manager reconciles after the answer, before the next command.
         ASSERT_TRUE(raloproxy__echoed());
         EXPECT_EQ(ralotest__countTraces(reconciled(portRef, 2)), 1);
         EXPECT_EQ(ralotest__countTraces(reconciled(portRef, 3)), 1);
         EXPECT_EQ(ralotest__countTraces(reconciled(portRef, 1)), 0);
         for (std::uint32_t channel = 1; channel <= 3; ++channel) raloproxy__free(portRef, channel);
     }},
    {"epDel of an unknown key gives 0", [](std::uint32_t portRef) { raloproxy__free(portRef, 9, 0); }},
    {"binding a taken address keeps the address pending",
     [](std::uint32_t portRef) {
         PartyC a;
         PartyC b;
         const std::uint16_t localB = raloproxy__freePort();
         raloproxy__alloc(portRef, 1);
         raloproxy__alloc(portRef, 2);
         raloproxy__openChecked(false, portRef, 2, localB, b);
         raloproxy__openChecked(true, portRef, 2, localB, b);
         raloproxy__connect(true, false, portRef, 2, portRef, 1);
         std::uint16_t localA = 0;
         {
             PartyC holder;
             localA = holder.port();
             ralotest__clearTraces();
             raloproxy__openChecked(false, portRef, 1, localA, a);
             EXPECT_EQ(raloproxy__waitTraces("can't bind socket!", 1), 1);
         }
         // The next command of the endpoint binds the pending address.
         raloproxy__openChecked(true, portRef, 1, localA, a);
         EXPECT_TRUE(raloproxy__relays(a, localA, b, 1));
         raloproxy__free(portRef, 1);
         raloproxy__free(portRef, 2);
     }},
    {"after deleting a target, no datagram leaves on the old descriptor",
     [](std::uint32_t portRef) {
         RaloCallS call(portRef);
         call.connectBoth();
         ASSERT_TRUE(raloproxy__relays(call.a, call.localA, call.b, 1));
         raloproxy__free(portRef, 2);
         // A new endpoint's socket may get the old descriptor number.
         PartyC c;
         const std::uint16_t localC = raloproxy__freePort();
         raloproxy__alloc(portRef, 3);
         raloproxy__openChecked(true, portRef, 3, localC, c);
         // Until its worker takes the restart, 1 still sends on 2's socket,
         // which stays open for that.
         raloproxy__workerCaughtUp(portRef, 1);
         for (std::uint16_t sequence = 2; sequence < 6; ++sequence) call.a.sendTo(call.localA, packet(sequence));
         EXPECT_TRUE(call.b.receive(300).empty());
         EXPECT_TRUE(c.receive(300).empty());
         raloproxy__free(portRef, 1);
         raloproxy__free(portRef, 3);
     }},
    {"a deleted target is no longer the connect target of a source it was taken from",
     [](std::uint32_t portRef) {
         PartyC a;
         PartyC b;
         PartyC e;
         const std::uint16_t localA = raloproxy__freePort();
         const std::uint16_t localB = raloproxy__freePort();
         const std::uint16_t localE = raloproxy__freePort();
         raloproxy__openBoth(portRef, 1, localA, a);
         raloproxy__openBoth(portRef, 2, localB, b);
         raloproxy__alloc(portRef, 3);
         raloproxy__connect(true, false, portRef, 2, portRef, 1);
         raloproxy__connect(true, false, portRef, 2, portRef, 3);
         raloproxy__free(portRef, 2);
         // The next endpoint may well get the deleted one's memory.
         raloproxy__openBoth(portRef, 4, localE, e);
         raloproxy__openChecked(false, portRef, 1, localA, a);
         raloproxy__workerCaughtUp(portRef, 1);
         for (std::uint16_t sequence = 1; sequence < 4; ++sequence) a.sendTo(localA, packet(sequence));
         EXPECT_TRUE(e.receive(300).empty());
         EXPECT_TRUE(b.receive(0).empty());
         for (std::uint32_t channel : {1u, 3u, 4u}) raloproxy__free(portRef, channel);
     }},
};

class EndPointTest : public ::testing::Test {
protected:
    void SetUp() override { raloproxy__start(); }
};

TEST_F(EndPointTest, Cases) {
    std::uint32_t portRef = 200;
    for (const EndPointCaseS& row : endPointCases) {
        SCOPED_TRACE(row.name);
        row.run(portRef++);
    }
}

TEST(EndPointDeathTest, DuplicateAllocationIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            raloproxy__start();
            RaloCtrlC::AllocateEndPoint(0, 300, 1);
            RaloCtrlC::AllocateEndPoint(0, 300, 1);
            sleep(10);
        },
        ::testing::ExitedWithCode(777 & 0xFF), "");
}

}  // namespace
