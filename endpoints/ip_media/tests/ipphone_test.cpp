// The IP phone endpoint made for real in the switching thread: the commands
// the IP-phone control process gets for phones of the own protocol, none
// for SIP phones or on a satellite, and the operations it passes on to an
// attached IP media-switch endpoint.

#include "support/ipMediaFixture.h"

#include "IpPhoneSignals.h"

#include <arpa/inet.h>

namespace {

uint16_t net16(const IpPeerBytes& bytes, size_t offset) { return ntohs(dsppeer__get<uint16_t>(bytes, offset)); }
uint32_t net32(const IpPeerBytes& bytes, size_t offset) { return ntohl(dsppeer__get<uint32_t>(bytes, offset)); }

// A command as the phone reads it: number, then the fields the test checks.
struct CommandS {
    uint32_t sigNo;
    uint32_t value;  // the tone or the DTMF code
    bool operator==(const CommandS& other) const { return sigNo == other.sigNo && value == other.value; }
};

std::ostream& operator<<(std::ostream& out, const CommandS& c)
{
    return out << std::hex << "0x" << c.sigNo << std::dec << "/" << c.value;
}

const uint32_t peerAddress = 0x0A000002;

class IpPhone : public IpMediaTest {
protected:
    // The commands from index from, each checked for the port and channel + 1.
    std::vector<CommandS> commandsSince(size_t from, uint16_t port, uint16_t channel)
    {
        settledPhoneCommands();
        std::vector<CommandS> out;
        const auto all = phoneCommands();
        for (size_t i = from; i < all.size(); ++i) {
            const IpPeerBytes& c = all[i];
            const uint32_t sigNo = dsppeer__get<uint32_t>(c, 0);
            EXPECT_EQ(net16(c, 8), port);
            EXPECT_EQ(net16(c, 10), channel + 1) << "the channel + 1";
            uint32_t value = 0;
            if (sigNo == IpPhonePlayToneCmdSig) {
                EXPECT_EQ(c.size(), 20u);
                EXPECT_EQ(c[16] + c[17], 0) << "both flags false";
                value = net32(c, 12);
            } else if (sigNo == IpPhonePlayDtmfCmdSig) {
                value = c[12];
            }
            out.push_back({sigNo, value});
        }
        return out;
    }
};

}  // namespace

TEST_F(IpPhone, OwnProtocolPhoneIsToldEachDirectionWithChannelPlusOne)
{
    ASSERT_TRUE(ok(call("phone ph 30 4 1")));
    ASSERT_TRUE(ok(call("ipinfo ph")));
    const size_t before = settledPhoneCommands();
    std::string answer = call("tx ph 1 20");
    ASSERT_TRUE(ok(answer)) << answer;
    EXPECT_EQ(field(answer, "ts"), 3);
    EXPECT_EQ(field(answer, "ip"), 1);
    answer = call("rx ph 1 21");
    EXPECT_EQ(field(answer, "ts"), 1);
    EXPECT_EQ(field(answer, "ip"), 3);
    answer = call("untx ph");
    EXPECT_EQ(field(answer, "ts"), 2);
    EXPECT_EQ(field(answer, "ip"), 2);
    settledPhoneCommands();
    const auto all = phoneCommands();
    ASSERT_EQ(all.size(), before + 3);
    const IpPeerBytes& txOnly = all[before];
    const IpPeerBytes& twoWay = all[before + 1];
    const IpPeerBytes& rxOnly = all[before + 2];
    for (const IpPeerBytes* c : {&txOnly, &twoWay, &rxOnly}) {
        EXPECT_EQ(dsppeer__get<uint32_t>(*c, 0), IpPhoneSwitchingCmdSig);
        EXPECT_EQ(c->size(), 68u);
        EXPECT_EQ(net16(*c, 8), 30);
        EXPECT_EQ(net16(*c, 10), 5) << "channel + 1";
        EXPECT_EQ(net16(*c, 12), 5004);
        EXPECT_EQ(net16(*c, 14), 6004);
        EXPECT_EQ(net32(*c, 20), 1u);
        EXPECT_EQ(net32(*c, 24), 20u);
        EXPECT_EQ(net16(*c, 28 + 2), 101) << "the raw attributes: telephone-event payload type";
    }
    EXPECT_EQ(net32(txOnly, 16), peerAddress);
    EXPECT_EQ(net32(twoWay, 16), peerAddress);
    EXPECT_EQ(net32(rxOnly, 16), 0u) << "receive only";
}

struct PhoneCaseS {
    const char* what;
    const char* phone;  // "<port> <channel> <protocol>"
    std::string details;
    std::vector<std::string> lines;
    size_t commands;  // new commands to agAllProc
    long ts, ip;
};

TEST_F(IpPhone, WhatIsSentDependsOnCodecDirectionAndProtocol)
{
    const std::vector<PhoneCaseS> cases = {
        {"codec 0: no command, the states change", "31 0 1", " codec=0", {"tx ph 1 20", "rx ph 1 21"}, 0, 1, 3},
        {"two-way from receive only: no new command", "32 0 1", "", {"rx ph 1 21", "twoway ph 1 20"}, 1, 1, 2},
        {"SIP: nothing at all", "33 0 2", "",
         {"tx ph 1 20", "rx ph 1 21", "start ph 5", "stop ph", "dtmftx ph 3", "untwoway ph", "conntype ph 1"}, 0, 0,
         3},
    };
    for (const PhoneCaseS& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ok(call(std::string("phone ph ") + c.phone)));
        ASSERT_TRUE(ok(call("ipinfo ph" + c.details)));
        const size_t before = settledPhoneCommands();
        std::string answer;
        for (const std::string& line : c.lines) answer = call(line);
        EXPECT_EQ(settledPhoneCommands(), before + c.commands);
        EXPECT_EQ(field(answer, "ts"), c.ts);
        EXPECT_EQ(field(answer, "ip"), c.ip);
        ASSERT_TRUE(ok(call("drop ph")));
    }
}

TEST_F(IpPhone, SignsAndTonesGoToThePhoneAndParkFollowsTheMusicSource)
{
    ASSERT_TRUE(ok(call("phone ph 30 4 1")));
    ASSERT_TRUE(ok(call("ipinfo ph")));
    const size_t before = settledPhoneCommands();
    std::string answer = call("dtmftx ph 16");
    EXPECT_TRUE(ok(answer));
    EXPECT_EQ(field(answer, "status"), 3);
    EXPECT_EQ(field(answer, "tone"), 15);
    ASSERT_TRUE(ok(call("undtmftx ph")));
    ASSERT_TRUE(ok(call("dtmftx ph 7")));
    ASSERT_TRUE(ok(call("start ph 2")));
    ASSERT_TRUE(ok(call("stop ph")));
    const std::vector<CommandS> expected = {{IpPhonePlayDtmfCmdSig, 15},
                                            {IpPhonePlayDtmfCmdSig, 7},
                                            {IpPhonePlayToneCmdSig, 2},
                                            {IpPhoneStopToneCmdSig, 0}};
    EXPECT_EQ(commandsSince(before, 30, 4), expected);

    // Internal music: tone 20 plays on the attached RTP endpoint, not on the phone.
    ASSERT_TRUE(ok(call("moh 2 1")));
    ASSERT_TRUE(ok(call("switch sw 40 1")));
    ASSERT_TRUE(ok(call("configure sw")));
    ASSERT_TRUE(ok(call("attach ph sw")));
    const long rtpId = field(call("partner sw 7"), "id");
    const size_t parkBefore = settledPhoneCommands();
    answer = call("start ph 14");
    EXPECT_TRUE(ok(answer)) << answer;
    EXPECT_EQ(field(answer, "tone"), 20);
    EXPECT_TRUE(ok(call("stop ph")));
    EXPECT_EQ(settledPhoneCommands(), parkBefore) << "neither 0x8E01 nor 0x8E03";
    settledTraceCount();
    const auto started = aceRecords(32);
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(dsppeer__get<uint16_t>(started.back(), 32), rtpId);
    EXPECT_EQ(dsppeer__get<uint32_t>(started.back(), 36), 20u);
    const auto stopped = aceRecords(33);
    ASSERT_FALSE(stopped.empty());
    EXPECT_EQ(dsppeer__get<uint16_t>(stopped.back(), 32), rtpId);
}

TEST_F(IpPhone, WithAnIpMediaSwitchAttachedTheConnectsReachTheDsp)
{
    ASSERT_TRUE(ok(call("phone ph 30 4 1")));
    ASSERT_TRUE(ok(call("switch sw 40 1")));
    ASSERT_TRUE(ok(call("attach ph sw")));
    ASSERT_TRUE(ok(call("configure ph")));
    ASSERT_TRUE(ok(call("access ph 7 1 1")));
    const size_t before = settledCommands();
    ASSERT_TRUE(ok(call("tx ph 1 20")));
    const std::string answer = call("rx ph 1 21");
    ASSERT_TRUE(ok(answer)) << answer;
    EXPECT_EQ(field(answer, "ts"), 1);
    settledCommands();
    const auto setUps = commandsOf(0x3F, before);
    ASSERT_FALSE(setUps.empty());
    EXPECT_EQ(setUps.back().words[1], ipmediatest__slotWord(1, 20));
    EXPECT_EQ(setUps.back().words[2], ipmediatest__slotWord(1, 21));
    ASSERT_EQ(settledRtpRequests(), 2u);
    EXPECT_EQ(dsppeer__get<uint8_t>(rtpRequests().back(), 28), 3);
}

struct OperationCaseS {
    const char* what;
    std::vector<std::string> before;  // after the phone and its details
    std::string line;
    bool done;
    long ts, ip;                 // -1: not checked
    std::vector<CommandS> sent;  // by the line
};

TEST_F(IpPhone, OperationsWithoutAnRtpEndpointCommandThePhoneItself)
{
    const CommandS switching{IpPhoneSwitchingCmdSig, 0};
    const std::vector<OperationCaseS> cases = {
        {"update for the send side", {}, "update ph 1", false, -1, 1, {switching}},
        {"update for the receive side", {}, "update ph 2", false, -1, 2, {switching}},
        {"update for both sides", {}, "update ph 3", false, -1, 3, {switching}},
        {"update to no way", {"update ph 3"}, "update ph 4", false, -1, 0, {switching}},
        {"update of another direction, none remembered", {}, "update ph 9", false, -1, 3, {switching}},
        {"update of another direction, one remembered", {"update ph 2"}, "update ph 9", false, -1, 2, {switching}},
        {"configure", {}, "configure ph", false, -1, -1, {}},
        {"receive slot while idle", {}, "setrx ph 1 21", true, 2, 2, {switching}},
        {"receive slot while sending", {"tx ph 1 20"}, "setrx ph 1 21", true, 1, 3, {switching}},
        {"connection type 7 parks the party", {}, "conntype ph 7", true, -1, -1, {{IpPhonePlayToneCmdSig, 14}}},
        {"connection type 8 stops the tone", {"start ph 2"}, "conntype ph 8", true, -1, -1, {{IpPhoneStopToneCmdSig, 0}}},
        {"connection type 1 opens both ways", {}, "conntype ph 1", true, -1, 3, {switching}},
        {"connection type 5 does nothing", {}, "conntype ph 5", true, -1, -1, {}},
    };
    for (const OperationCaseS& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ok(call("phone ph 30 4 1")));
        ASSERT_TRUE(ok(call("ipinfo ph")));
        for (const std::string& line : c.before) call(line);
        const size_t before = settledPhoneCommands();
        const std::string answer = call(c.line);
        EXPECT_EQ(ok(answer), c.done) << answer;
        if (c.ts >= 0) {
            EXPECT_EQ(field(answer, "ts"), c.ts);
        }
        if (c.ip >= 0) {
            EXPECT_EQ(field(answer, "ip"), c.ip);
        }
        std::vector<CommandS> sent = commandsSince(before, 30, 4);
        for (CommandS& command : sent)
            if (command.sigNo == IpPhoneSwitchingCmdSig) command.value = 0;
        EXPECT_EQ(sent, c.sent);
        ASSERT_TRUE(ok(call("drop ph")));
    }
    // The details updated and configured are traced without their keys.
    settledTraceCount();
    EXPECT_FALSE(aceRecords(20).empty());
}

class IpPhoneOnSatellite : public IpPhone {
protected:
    void SetUp() override
    {
        config_.satellite = true;
        IpPhone::SetUp();
    }
};

TEST_F(IpPhoneOnSatellite, NothingIsSentAndAToneCannotStart)
{
    ASSERT_TRUE(ok(call("phone ph 30 4 1")));
    ASSERT_TRUE(ok(call("ipinfo ph")));
    EXPECT_TRUE(ok(call("tx ph 1 20")));
    EXPECT_TRUE(ok(call("rx ph 1 21")));
    EXPECT_FALSE(ok(call("start ph 2")));
    EXPECT_TRUE(ok(call("dtmftx ph 3")));
    EXPECT_TRUE(ok(call("conntype ph 1")));
    EXPECT_EQ(settledPhoneCommands(), 0u);
}
