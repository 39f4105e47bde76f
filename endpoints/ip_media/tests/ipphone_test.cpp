// The IP phone endpoint made for real in the switching thread: the commands
// the IP-phone control process gets for phones of the own protocol, none
// for SIP phones or on a satellite, and the operations it passes on to an
// attached IP media-switch endpoint.

#include "support/ipMediaFixture.h"

#include "IpPhoneSignals.h"

#include <arpa/inet.h>

#include <cstdio>

namespace ipphone_test {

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
    answer = call("untwoway ph");
    EXPECT_EQ(field(answer, "ts"), 0);
    EXPECT_EQ(field(answer, "ip"), 0);
    settledPhoneCommands();
    const auto all = phoneCommands();
    ASSERT_EQ(all.size(), before + 4);
    const IpPeerBytes& txOnly = all[before];
    const IpPeerBytes& twoWay = all[before + 1];
    const IpPeerBytes& rxOnly = all[before + 2];
    const IpPeerBytes& noWay = all[before + 3];
    for (const IpPeerBytes* c : {&txOnly, &twoWay, &rxOnly, &noWay}) {
        EXPECT_EQ(dsppeer__get<uint32_t>(*c, 0), IpPhoneSwitchingCmdSig);
        EXPECT_EQ(c->size(), 68u);
        EXPECT_EQ(net16(*c, 8), 30);
        EXPECT_EQ(net16(*c, 10), 5) << "channel + 1";
        if (c != &noWay) {
            EXPECT_EQ(net16(*c, 12), 5004);
            EXPECT_EQ(net16(*c, 14), 6004);
        }
        EXPECT_EQ(net32(*c, 20), 1u);
        EXPECT_EQ(net32(*c, 24), 20u);
        EXPECT_EQ(net16(*c, 28 + 2), 101) << "the raw attributes: telephone-event payload type";
    }
    EXPECT_EQ(net32(txOnly, 16), peerAddress);
    EXPECT_EQ(net32(twoWay, 16), peerAddress);
    EXPECT_EQ(net32(rxOnly, 16), 0u) << "receive only";
    EXPECT_EQ(net16(noWay, 12), 0) << "no way: no ports, no address";
    EXPECT_EQ(net16(noWay, 14), 0);
    EXPECT_EQ(net32(noWay, 16), 0u);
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
        {"both ways taken down", {"tx ph 1 20", "rx ph 1 21"}, "untwoway ph", true, 0, 0, {switching}},
        {"both ways taken down while a sign plays", {"tx ph 1 20", "dtmftx ph 3"}, "untwoway ph", true, 0, 0,
         {switching}},
        {"mute stops a tone", {"start ph 2"}, "mute ph", true, -1, -1, {{IpPhoneStopToneCmdSig, 0}}},
        {"unmute stops a tone", {"start ph 2"}, "unmute ph", true, -1, -1, {{IpPhoneStopToneCmdSig, 0}}},
        {"mute without a tone", {}, "mute ph", true, -1, -1, {}},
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

TEST_F(IpPhone, MuteTakesThePhonesSendSideOutOfItsPathAndUnmuteGivesItBack)
{
    ASSERT_TRUE(ok(call("phone ph 30 4 1")));
    ASSERT_TRUE(ok(call("ipinfo ph")));
    ASSERT_TRUE(ok(call("switch sw 40 1")));
    ASSERT_TRUE(ok(call("attach ph sw")));
    ASSERT_TRUE(ok(call("configure ph")));
    ASSERT_TRUE(ok(call("switch far 41 2")));
    ASSERT_TRUE(ok(call("configure far lport=5006 pport=6006")));
    const std::string joined = call("path ph far");
    ASSERT_TRUE(ok(joined)) << joined;
    const std::string connected = call("h2m sw");
    EXPECT_EQ(field(connected, "ts"), 1);
    const std::string writeSlot = fieldText(connected, "wr");
    ASSERT_NE(writeSlot, "-");
    const uint16_t writeWord = ipmediatest__slotWord(std::stoul(writeSlot), std::stoul(writeSlot.substr(writeSlot.find('/') + 1)));

    struct StepS {
        const char* line;
        long ts;           // of the phone's RTP endpoint afterwards
        std::string wr;    // its write slot
        uint16_t written;  // what its RTP channel writes now
        uint32_t address;  // in the state the phone is told: receive only or both ways
    } const steps[] = {{"mute ph", 2, "-", 0x0280, 0}, {"unmute ph", 1, writeSlot, writeWord, peerAddress}};
    for (const StepS& step : steps) {
        SCOPED_TRACE(step.line);
        const size_t before = settledCommands();
        const size_t commandsBefore = settledPhoneCommands();
        const std::string answer = call(step.line);
        ASSERT_TRUE(ok(answer)) << answer;
        const std::string rtp = call("h2m sw");
        EXPECT_EQ(field(rtp, "ts"), step.ts);
        EXPECT_EQ(fieldText(rtp, "wr"), step.wr);
        settledCommands();
        const auto setUps = commandsOf(0x3F, before);
        ASSERT_FALSE(setUps.empty());
        EXPECT_EQ(setUps.back().words[1], step.written);
        settledPhoneCommands();
        const auto commands = phoneCommands();
        ASSERT_EQ(commands.size(), commandsBefore + 1);
        EXPECT_EQ(dsppeer__get<uint32_t>(commands.back(), 0), IpPhoneSwitchingCmdSig);
        EXPECT_EQ(net32(commands.back(), 16), step.address);
    }
    EXPECT_TRUE(ok(call("unpath ph")));
}

struct DefineToneCaseS {
    const char* phone;  // "<port> <channel> <protocol>"
    unsigned length;
    size_t size;  // of the command; 0: none sent
};

TEST_F(IpPhone, ADefinedToneCarriesItsBytesBehindItsLength)
{
    const std::vector<DefineToneCaseS> cases = {{"30 4 1", 5, 121}, {"31 0 1", 0, 116}, {"32 2 2", 5, 0}};
    for (const DefineToneCaseS& c : cases) {
        SCOPED_TRACE(c.phone);
        ASSERT_TRUE(ok(call(std::string("phone ph ") + c.phone)));
        const size_t before = settledPhoneCommands();
        EXPECT_TRUE(ok(call("definetone ph " + std::to_string(c.length))));
        ASSERT_EQ(settledPhoneCommands(), before + (c.size != 0 ? 1 : 0));
        if (c.size != 0) {
            const IpPeerBytes command = phoneCommands().back();
            EXPECT_EQ(dsppeer__get<uint32_t>(command, 0), IpPhoneDefineToneCmdSig);
            ASSERT_EQ(command.size(), c.size);
            EXPECT_EQ(net16(command, 8), std::stoul(c.phone));
            EXPECT_EQ(net16(command, 10), std::stoul(std::string(c.phone).substr(3)) + 1) << "the channel + 1";
            EXPECT_EQ(net16(command, 14), c.length);
            for (unsigned i = 0; i < c.length; ++i) EXPECT_EQ(command[16 + i], i) << i;
        }
        ASSERT_TRUE(ok(call("drop ph")));
    }
}

struct RecordingCaseS {
    const char* what;
    std::vector<std::string> lines;  // after the phone and the switch endpoint
    bool found;
    std::string slots;  // "<receive>,<send>"
};

TEST_F(IpPhone, RecordingTakesTheSlotsOfTheAttachedRtpEndpoint)
{
    const std::vector<RecordingCaseS> cases = {
        {"no RTP endpoint", {"attach ph -", "tx ph 1 20", "rx ph 1 21"}, false, "-,-"},
        {"only the send side", {"tx ph 1 20"}, false, "-,-"},
        {"both sides", {"tx ph 1 20", "rx ph 1 21"}, true, "1/21,1/20"},
    };
    for (const RecordingCaseS& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ok(call("phone ph 30 4 1")));
        ASSERT_TRUE(ok(call("ipinfo ph")));
        ASSERT_TRUE(ok(call("switch sw 40 1")));
        ASSERT_TRUE(ok(call("attach ph sw")));
        ASSERT_TRUE(ok(call("configure ph")));
        ASSERT_TRUE(ok(call("access ph 7 1 1")));
        for (const std::string& line : c.lines) ASSERT_TRUE(ok(call(line))) << line;
        const std::string answer = call("recslots ph");
        EXPECT_EQ(ok(answer), c.found) << answer;
        EXPECT_EQ(fieldText(answer, "got"), c.slots);
        ASSERT_TRUE(ok(call("drop ph")));
        ASSERT_TRUE(ok(call("drop sw")));
    }
}

TEST_F(IpPhone, DisplayShowsThePhoneAndThenItsRtpEndpoint)
{
    const std::vector<std::string> phoneLines = {"   IP connection params :",
                                                 "   - state          : TwoWay",
                                                 "   - local UDP port : 5004",
                                                 "   - peer  UDP port : 6004",
                                                 "   - peer  IP addr  : 10.0.0.2",
                                                 "   - codec          : 1",
                                                 "   - frame length   : 20",
                                                 "   - aux media attr : 101"};
    struct {
        const char* what;
        bool attached;
    } const cases[] = {{"alone", false}, {"with an IP media-switch endpoint", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ok(call("phone ph 30 4 1")));
        ASSERT_TRUE(ok(call("ipinfo ph")));
        const long switchId = field(call("switch sw 40 1"), "id");
        if (c.attached) {
            ASSERT_TRUE(ok(call("attach ph sw")));
            ASSERT_TRUE(ok(call("configure ph pport=6008 paddr=0x0A000009")));
            ASSERT_TRUE(ok(call("access ph 7 1 1")));
        }
        ASSERT_TRUE(ok(call("tx ph 1 20")));
        ASSERT_TRUE(ok(call("rx ph 1 21")));
        std::vector<std::string> expected = phoneLines;
        if (!c.attached) {
            expected.push_back("   no WEM ace attached");
        } else {
            char head[32];
            snprintf(head, sizeof head, "    SO %05ld : ", switchId);
            const std::vector<std::string> rtpLines = {"   attached WEM ace :",
                                                       head,
                                                       "    state : two way     , tone : Off",
                                                       "    h2m hw,ts 255,255",
                                                       "    channelEnd rd 1,21; wt 1,20",
                                                       "   IP connection params :",
                                                       "   - state          : IP: TwoWay, PCM: TwoWay",
                                                       "   - local UDP port : 5004",
                                                       "   - local IP addr  : 10.0.0.1",
                                                       "   - peer  UDP port : 6008",
                                                       "   - peer  IP addr  : 10.0.0.9",
                                                       "   - codec          : 1",
                                                       "   - frame length   : 20",
                                                       "   - aux media attr : 101"};
            expected.insert(expected.end(), rtpLines.begin(), rtpLines.end());
        }
        EXPECT_EQ(displayFrom("ph", phoneLines.front()), expected);
        ASSERT_TRUE(ok(call("drop ph")));
        ASSERT_TRUE(ok(call("drop sw")));
    }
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
    EXPECT_TRUE(ok(call("definetone ph 4")));
    EXPECT_EQ(settledPhoneCommands(), 0u);
}

}  // namespace
