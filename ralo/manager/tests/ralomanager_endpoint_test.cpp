// What the endpoints do with the commands, seen from the parties and from
// the records the workers get.

#include "support/raloproxy.h"

#include "RaloCtrlC.h"
#include "srtppeer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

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
         raloproxy__clearTraces();
         raloproxy__openChecked(false, portRef, 1, local, a);
         raloproxy__waitTraces(reconciled(portRef, 1), 1);
         usleep(200000);
         EXPECT_EQ(raloproxy__countTraces(restartLine), 0);
         raloproxy__free(portRef, 1);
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
         raloproxy__clearTraces();
         raloproxy__connect(true, false, portRef, 2, portRef, 1);
         EXPECT_EQ(raloproxy__waitTraces("sendSocket=xxxx", 1), 1);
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
             raloproxy__alloc(portRef, channel);
             raloproxy__openChecked(false, portRef, channel, locals[channel - 1], parties[channel - 1]);
             raloproxy__openChecked(true, portRef, channel, locals[channel - 1], parties[channel - 1]);
         }
         raloproxy__connect(true, false, portRef, 2, portRef, 1);
         raloproxy__connect(true, false, portRef, 3, portRef, 2);
         raloproxy__waitTraces(reconciled(portRef, 2), 1);
         raloproxy__clearTraces();
         PartyC other;
         raloproxy__openChecked(true, portRef, 3, locals[2], other);
         EXPECT_EQ(raloproxy__waitTraces(reconciled(portRef, 2), 1), 1);
         usleep(200000);
         EXPECT_EQ(raloproxy__countTraces(reconciled(portRef, 3)), 1);
         EXPECT_EQ(raloproxy__countTraces(reconciled(portRef, 1)), 0);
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
             raloproxy__clearTraces();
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
         PartyC a;
         PartyC b;
         const std::uint16_t localA = raloproxy__freePort();
         const std::uint16_t localB = raloproxy__freePort();
         raloproxy__alloc(portRef, 1);
         raloproxy__alloc(portRef, 2);
         for (bool send : {false, true}) {
             raloproxy__openChecked(send, portRef, 1, localA, a);
             raloproxy__openChecked(send, portRef, 2, localB, b);
         }
         raloproxy__connect(true, true, portRef, 2, portRef, 1);
         ASSERT_TRUE(raloproxy__relays(a, localA, b, 1));
         raloproxy__free(portRef, 2);
         // A new endpoint's socket may get the old descriptor number.
         PartyC c;
         const std::uint16_t localC = raloproxy__freePort();
         raloproxy__alloc(portRef, 3);
         raloproxy__openChecked(true, portRef, 3, localC, c);
         for (std::uint16_t sequence = 2; sequence < 6; ++sequence) a.sendTo(localA, packet(sequence));
         EXPECT_TRUE(b.receive(300).empty());
         EXPECT_TRUE(c.receive(300).empty());
         raloproxy__free(portRef, 1);
         raloproxy__free(portRef, 3);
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
