// An endpoint's own DSP functions against the real DSP manager, made by the
// test program's client thread: a second connect, a release of what is not
// held, allocation failures, the FSK sender's data and modulation, the
// analog modem's slots, and the endpoint trace lines of each.

#include "support/dspManagerTest.h"

#include <cstdio>

namespace dspaceresources_test {

const uint32_t textSig = 0x6E05;
// Free in the switch monitor's family: only a test's mark.
const uint32_t markSig = 0x6E13;
const uint32_t aceNote = 1;
const uint32_t aceError = 6;
const uint16_t aceId = 0x77;

bool ok(const std::string& answer) { return answer.rfind("ok ", 0) == 0; }

const uint32_t fskMessageSig = 0x4735;

class DspAceResources : public DspManagerTest {
protected:
    // The baseplate DSP has two FSK receivers, senders and modems too; it
    // runs modems only under a load that asks for them.
    void SetUp() override
    {
        std::vector<DspPeerDspS> dsps = dspmantest__threeDsps();
        dsps[0].counts[82] = 2;
        dsps[0].counts[84] = 2;
        dsps[0].counts[90] = 2;
        start(dsps);
        if (HasFatalFailure()) return;
        boot();
    }

    size_t commands() const { return board_->dsps().commands().size(); }
    // The command count once the manager has no more for its DSPs: the
    // commands of what went before have all arrived.
    size_t settledCommands() const
    {
        EXPECT_TRUE(board_->dsps().awaitQuiet()) << "the manager's commands come to rest";
        return commands();
    }
    // The trace count once a mark sent behind the client thread's traces
    // has come: the traces of a step can trail its answer.
    size_t settledTraceCount()
    {
        const size_t marks = board_->exchange().received("crMonSwitchProc", markSig).size();
        EXPECT_TRUE(ok(client("mark crMonSwitchProc " + std::to_string(markSig))));
        EXPECT_TRUE(board_->dsps().waitFor(
            [&] { return board_->exchange().received("crMonSwitchProc", markSig).size() > marks; }))
            << "the mark reaches crMonSwitchProc";
        return traceCount();
    }

    // The endpoint trace lines after the first from: "note ..." or
    // "error ...", with "@id" after the kind for another object id.
    std::vector<std::string> traces(size_t from) const
    {
        std::vector<std::string> out;
        const auto got = texts();
        for (size_t i = from; i < got.size(); ++i) {
            const uint32_t kind = dsppeer__get<uint32_t>(got[i], 28);
            if (kind != aceNote && kind != aceError) continue;
            const uint16_t id = dsppeer__get<uint16_t>(got[i], 32);
            const char* text = reinterpret_cast<const char*>(got[i].data()) + 40;
            out.push_back(std::string(kind == aceNote ? "note" : "error") +
                          (id == aceId ? std::string() : "@" + std::to_string(id)) + " " + text);
        }
        return out;
    }
    std::vector<std::string> awaitTraces(size_t from, size_t count) const
    {
        board_->dsps().waitFor([&] { return traces(from).size() >= count; });
        return traces(from);
    }
    size_t traceCount() const { return texts().size(); }
    std::vector<ExsimBytes> texts() const { return board_->exchange().received("crMonSwitchProc", textSig); }
};

struct SecondConnectS {
    const char* connect;
    const char* disconnect;
    bool connectsAgain;
    // Of both connects.
    std::vector<std::string> traces;
};

TEST_F(DspAceResources, ASecondConnectMakesNoDspCallButTheDialToneDetectorConnectsAgain)
{
    const std::vector<SecondConnectS> cases = {
        {"aceDialTone 1 7 316 0", "aceDialToneOff", true, {}},
        {"aceDtmfRx 1 7 0 1", "aceDtmfRxOff", false, {}},
        {"aceAlert 1 7", "aceAlertOff", false, {}},
        {"aceCongestion 1 7 1 1", "aceCongestionOff", false,
         {"note  Connect Congestion Tone Det with high level", "note  Connect Busy Tone Det",
          "error Already connected Congestion Tone Det"}},
        {"aceDualTone 1 7 0", "aceDualToneOff", false,
         {"note Connect Dual Tone Rec", "note Connect Dual Tone Rec", "error Already connected Dual Tone Det"}},
        {"aceFskRx 1 7 77 1", "aceFskRxOff", false, {}},
        {"aceFskTx 1 7 77 1 1 3 123", "aceFskTxOff", false, {}},
    };
    for (const SecondConnectS& c : cases) {
        SCOPED_TRACE(c.connect);
        const size_t tracesBefore = settledTraceCount();
        const std::string first = client(c.connect);
        ASSERT_TRUE(ok(first)) << first;
        EXPECT_EQ(field(first, "valid"), 1);
        const size_t before = settledCommands();
        EXPECT_TRUE(ok(client(c.connect)));
        if (c.connectsAgain) {
            EXPECT_TRUE(board_->dsps().waitFor([&] { return commands() > before; }));
        } else {
            EXPECT_EQ(settledCommands(), before);
        }
        EXPECT_TRUE(board_->dsps().waitFor([&] { return traces(tracesBefore).size() >= c.traces.size(); }));
        EXPECT_EQ(traces(tracesBefore), c.traces);
        const std::string off = client(c.disconnect);
        EXPECT_EQ(field(off, "valid"), 0) << "released";
    }
}

TEST_F(DspAceResources, CongestionDetectorNotesItsLevelAndBusyTone)
{
    const size_t before = traceCount();
    ASSERT_TRUE(ok(client("aceCongestion 1 7 1 0")));
    client("aceCongestionOff");
    ASSERT_TRUE(ok(client("aceCongestion 1 7 0 1")));
    client("aceCongestionOff");
    const std::vector<std::string> expected = {
        "note  Connect Congestion Tone Det with low level", "note  Connect Busy Tone Det",
        "note Disconnect Congestion Tone Det",              "note  Connect Congestion Tone Det with high level",
        "note Disconnect Congestion Tone Det"};
    EXPECT_TRUE(board_->dsps().waitFor([&] { return traces(before).size() >= expected.size(); }));
    EXPECT_EQ(traces(before), expected);
}

TEST_F(DspAceResources, AReleaseOfWhatIsNotHeldDoesNothing)
{
    const size_t before = settledCommands();
    const size_t tracesBefore = traceCount();
    for (const char* off : {"aceDialToneOff", "aceDtmfTxOff", "aceDtmfTxFree", "aceDtmfRxOff", "aceDtmfRxFree",
                            "aceAlertOff", "aceFskRxOff", "aceFskTxOff", "aceModemOff"})
        EXPECT_TRUE(ok(client(off))) << off;
    EXPECT_FALSE(ok(client("aceDtmfTx 1 7 3 0"))) << "nothing to send with";
    EXPECT_FALSE(ok(client("aceModemV42"))) << "no modem to update";
    EXPECT_EQ(settledCommands(), before);
    EXPECT_EQ(awaitTraces(tracesBefore, 2),
              (std::vector<std::string>{"note Disconnect Analog Modem", "note Analog Modem Update Disc"}));
}

TEST_F(DspAceResources, AllocationFailuresAreTracedAndTheDtmfTransmittersReported)
{
    // Every tone generator of the board taken by the client's own ids.
    int taken = 0;
    while (taken < 16 && ok(client("allocToneGen " + std::to_string(taken)))) ++taken;
    ASSERT_LT(taken, 16) << "the generators ran out";
    const size_t before = traceCount();
    EXPECT_FALSE(ok(client("aceDtmfTxAlloc")));
    EXPECT_FALSE(ok(client("aceAlert 1 7")));
    const std::vector<std::string> expected = {
        "error Failed to allocate dtmfTx resource, could not allocate DTMF generator",
        "error Failed to start DualToneAlertSigGen, Could not allocate DSP resources"};
    EXPECT_TRUE(board_->dsps().waitFor([&] { return traces(before).size() >= expected.size(); }));
    EXPECT_EQ(traces(before), expected);
    const auto reported = reports(20203);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].severity, 'W');
    EXPECT_EQ(reported[0].p1, 0u);
    EXPECT_EQ(reported[0].p2, 0u);
    EXPECT_EQ(reported[0].p3, 0u);

    // A generator freed is the transmitter's; a sign goes out on it and
    // it stays held after the sign.
    ASSERT_TRUE(ok(client("deallocResource 0")));
    EXPECT_EQ(field(client("aceDtmfTxAlloc"), "valid"), 1);
    EXPECT_TRUE(ok(client("aceDtmfTx 1 7 3 0")));
    EXPECT_EQ(field(client("aceDtmfTxOff"), "valid"), 1);
    EXPECT_EQ(field(client("aceDtmfTxFree"), "valid"), 0);
}

// The FSK sender's message at the driver: the text as it is, or a
// caller-identification packet with its checksum.
class DspAceFsk : public DspAceResources {
protected:
    std::vector<ExsimBytes> driverMessages() const
    {
        std::vector<ExsimBytes> out;
        for (const DspPeerEventS& event : board_->dsps().eventsOf("signal"))
            if (dsppeer__get<uint32_t>(event.bytes, 0) == fskMessageSig) out.push_back(event.bytes);
        return out;
    }
    // The set-up commands since the first from, once count of them came.
    std::vector<DspPeerCommandS> setUpsSince(size_t from, size_t count) const
    {
        auto since = [&] {
            const std::vector<DspPeerCommandS> all = board_->dsps().commands();
            return dspmantest__setUps(std::vector<DspPeerCommandS>(all.begin() + long(from), all.end()));
        };
        board_->dsps().waitFor([&] { return since().size() >= count; });
        return since();
    }
};

std::vector<uint8_t> fullPacket()
{
    std::vector<uint8_t> packet = {0x80, 252, 0x02, 250};
    packet.insert(packet.end(), 250, 'A');
    packet.push_back(0x0E);
    return packet;
}

struct FskDataS {
    const char* what;
    std::string line;
    std::vector<uint8_t> data;
};

TEST_F(DspAceFsk, TheTextGoesAsItIsOrAsACallerIdPacket)
{
    const std::vector<FskDataS> cases = {
        {"the packet of 123", "aceFskTx 1 7 77 1 1 3 123", {0x80, 0x05, 0x02, 0x03, 0x31, 0x32, 0x33, 0xE0}},
        {"the text as it is", "aceFskTx 1 7 77 1 0 3 123", {0x31, 0x32, 0x33}},
        {"no text", "aceFskTx 1 7 77 1 0 0 -", {}},
        {"250 bytes fill a packet", "aceFskTx 1 7 77 1 1 250 A", fullPacket()},
        {"251 bytes go as they are", "aceFskTx 1 7 77 1 0 251 A", std::vector<uint8_t>(251, 'A')},
    };
    for (const FskDataS& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t sent = driverMessages().size();
        const std::string answer = client(c.line);
        ASSERT_TRUE(ok(answer)) << answer;
        ASSERT_TRUE(board_->dsps().waitFor([&] { return driverMessages().size() > sent; }));
        const ExsimBytes message = driverMessages().back();
        EXPECT_EQ(dsppeer__get<uint32_t>(message, 28), 33u) << "the port";
        EXPECT_EQ(dsppeer__get<uint32_t>(message, 32), 5u) << "the channel";
        EXPECT_EQ(dsppeer__get<uint32_t>(message, 36), 77u) << "the owner";
        ASSERT_EQ(dsppeer__get<uint16_t>(message, 40), c.data.size());
        ASSERT_GE(message.size(), 42 + c.data.size());
        EXPECT_EQ(std::vector<uint8_t>(message.begin() + 42, message.begin() + 42 + long(c.data.size())), c.data);
        EXPECT_EQ(field(client("aceFskTxOff"), "valid"), 0);
    }

    // A packet cannot take 251 bytes: refused before any DSP call.
    const size_t before = settledCommands(), tracesBefore = traceCount(), sent = driverMessages().size();
    const std::string refused = client("aceFskTx 1 7 77 1 1 251 A");
    EXPECT_FALSE(ok(refused));
    EXPECT_EQ(field(refused, "valid"), 0);
    EXPECT_EQ(awaitTraces(tracesBefore, 1),
              (std::vector<std::string>{"error Failed to start FSK Transmitter, more than 250 bytes for one packet"}));
    EXPECT_EQ(settledCommands(), before);
    EXPECT_EQ(driverMessages().size(), sent);
}

struct FskSendS {
    const char* hooks;
    const char* line;
    uint16_t timing;
    uint32_t owner;
    std::vector<std::string> traces;
};

TEST_F(DspAceFsk, V23OrBell202AndTheOwnerOfTheCompletion)
{
    // Word 2 of the set-up: the hook state's timing, 0x4000 for Bell 202.
    const std::vector<FskSendS> cases = {
        {"aceHooks 1 0x99", "aceFskTx 1 7 0 1 0 1 x", 0x00B4, 0x99, {}},
        {"aceHooks 0 0x99", "aceFskTx 1 7 0 1 0 1 x", 0x40B4, 0x99, {"note@0 Connect Bell202 FSK modulator"}},
        {"aceHooks 0 0x99", "aceFskTx 1 7 77 0 1 1 x", 0x4050, 77, {"note@0 Connect Bell202 FSK modulator"}},
        {"aceHooks 1 0x99", "aceFskTx 1 7 77 0 0 1 x", 0x0050, 77, {}},
    };
    for (const FskSendS& c : cases) {
        SCOPED_TRACE(std::string(c.hooks) + ", " + c.line);
        ASSERT_TRUE(ok(client(c.hooks)));
        const size_t from = settledCommands(), tracesBefore = traceCount(), sent = driverMessages().size();
        ASSERT_TRUE(ok(client(c.line)));
        const std::vector<DspPeerCommandS> setUps = setUpsSince(from, 1);
        ASSERT_EQ(setUps.size(), 1u);
        ASSERT_GE(setUps[0].words.size(), 3u);
        EXPECT_EQ(setUps[0].words[2], c.timing);
        ASSERT_TRUE(board_->dsps().waitFor([&] { return driverMessages().size() > sent; }));
        EXPECT_EQ(dsppeer__get<uint32_t>(driverMessages().back(), 36), c.owner);
        EXPECT_EQ(awaitTraces(tracesBefore, c.traces.size()), c.traces);
        client("aceFskTxOff");
    }
}

TEST_F(DspAceFsk, TheReceiverReportsToItsOwnerForThePortAndChannel)
{
    for (unsigned hook : {0u, 1u}) {
        SCOPED_TRACE(hook);
        const size_t from = settledCommands();
        ASSERT_TRUE(ok(client("aceFskRx 1 7 77 " + std::to_string(hook))));
        const std::vector<DspPeerCommandS> setUps = setUpsSince(from, 1);
        ASSERT_EQ(setUps.size(), 1u);
        EXPECT_EQ(setUps[0].words, (std::vector<uint16_t>{0x000D, 0x2087, static_cast<uint16_t>(hook)}));
        std::vector<ExsimBytes> parameters;
        ASSERT_TRUE(board_->dsps().waitFor([&] {
            parameters.clear();
            for (const DspPeerEventS& event : board_->dsps().eventsOf("signal"))
                if (dsppeer__get<uint32_t>(event.bytes, 0) == 0x4732) parameters.push_back(event.bytes);
            return parameters.size() > hook;
        }));
        EXPECT_EQ(dsppeer__get<uint32_t>(parameters.back(), 28), 33u);
        EXPECT_EQ(dsppeer__get<uint32_t>(parameters.back(), 32), 5u);
        EXPECT_EQ(dsppeer__get<uint32_t>(parameters.back(), 36), 77u);
        EXPECT_EQ(field(client("aceFskRxOff"), "valid"), 0);
    }
}

struct ModemStepS {
    const char* line;
    bool done;
    bool valid;
    // DSP commands the step makes.
    size_t commands;
};

TEST_F(DspAceResources, TheModemRunsBetweenTheWriteAndReadSlotsAndIsRefusedWithoutEither)
{
    const std::vector<ModemStepS> steps = {
        {"aceModem 1", false, false, 0},
        {"aceSlots 1 7 255 0", true, false, 0},
        {"aceModem 1", false, false, 0},
        {"aceSlots 255 0 2 9", true, false, 0},
        {"aceModem 1", false, false, 0},
        {"aceSlots 1 7 2 9", true, false, 0},
        {"aceModem 1", true, true, 1},
        {"aceModem 1", true, true, 0},
        {"aceModemV42", true, true, 1},
        {"aceSlots 255 0 2 9", true, true, 0},
        {"aceModem 1", false, true, 0},
        {"aceModemOff", true, false, 1},
    };
    // A load with the modem function makes the manager want them.
    DspPeerBytes load = dsppeer__signal(0x470A, 144);
    load[57 + 8] = 2;
    load[69] = 255;
    reload(load);
    const size_t tracesBefore = traceCount();
    size_t setUpAt = 0;
    for (const ModemStepS& step : steps) {
        SCOPED_TRACE(step.line);
        const size_t before = settledCommands();
        const std::string answer = client(step.line);
        EXPECT_EQ(ok(answer), step.done) << answer;
        EXPECT_EQ(field(answer, "valid"), step.valid ? 1 : 0);
        if (step.commands != 0) {
            EXPECT_TRUE(board_->dsps().waitFor([&] { return commands() >= before + step.commands; }));
        }
        EXPECT_EQ(settledCommands(), before + step.commands);
        if (std::string(step.line) == "aceModem 1" && step.commands != 0) setUpAt = before;
    }
    const DspPeerCommandS setUp = board_->dsps().commands()[setUpAt];
    EXPECT_EQ(setUp.opcode(), 0x3F);
    ASSERT_GE(setUp.words.size(), 3u);
    EXPECT_EQ(setUp.words[1], 0x2087) << "the write slot, 1/7";
    EXPECT_EQ(setUp.words[2], 0x2109) << "the read slot, 2/9";
    const std::string refused = "error Failed to start AnalogModem, write or read timeslot is undefined";
    const std::vector<std::string> expected = {"note Connect Analog Modem", refused,
                                               "note Connect Analog Modem", refused,
                                               "note Connect Analog Modem", refused,
                                               "note Connect Analog Modem",
                                               "note Connect Analog Modem", "error Already connected Analog Modem",
                                               "note Analog Modem Update Disc",
                                               "note Connect Analog Modem", refused,
                                               "note Disconnect Analog Modem"};
    EXPECT_EQ(awaitTraces(tracesBefore, expected.size()), expected);
}

}  // namespace
