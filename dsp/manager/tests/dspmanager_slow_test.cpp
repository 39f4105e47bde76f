// A DSP that withholds its acknowledgement: after the response time the
// manager reports it, resets it and empties its queue; a DSP that stays
// silent is reset again; its next registration builds everything anew.

#include "support/dspManagerTest.h"

#include "testpeerstimeout.h"
#include "testtime.h"

#include <algorithm>
#include <chrono>

namespace dspmanager_slow_test {

// The response time of an outstanding DSP command.
const double responseTimeMs = 4096;

double msBetween(DspPeerClock::time_point from, DspPeerClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

TEST_F(DspManagerTest, AWithheldCommandResetsTheDspAgainUntilItRegisters)
{
    DspDriverPeerC& dsps = board_->dsps();
    dsps.setAcknowledge(0, false);
    dsps.setRegisterAfterReset(0, false);
    ASSERT_FALSE(board_->startUp("crDspManProc").empty());
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.commandsOf(0).size() == 1; }));
    // How late the kernel ends a wait of the response time now, while the
    // command's runs.
    TestPeerTimeoutC firstReference(static_cast<uint32_t>(responseTimeMs));
    // The peer notes a command when it arrives, after the manager started
    // its timer; it noted the registration before the manager saw it.
    const std::vector<DspPeerEventS> registrations = dsps.eventsOf("register");
    const auto ofDsp0 = std::find_if(registrations.begin(), registrations.end(),
                                     [](const DspPeerEventS& event) { return event.dsp == 0; });
    ASSERT_NE(registrations.end(), ofDsp0);
    const auto registered = ofDsp0->at;
    const double commandMs = msBetween(registered, dsps.commandsOf(0)[0].at);

    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("reset").size() == 1; }));
    const DspPeerEventS reset = dsps.eventsOf("reset")[0];
    // The same for the second response time, which runs from this reset.
    TestPeerTimeoutC secondReference(static_cast<uint32_t>(responseTimeMs));
    EXPECT_EQ("", testtime__once(msBetween(registered, reset.at), responseTimeMs, firstReference.lateMs() + commandMs));
    ASSERT_EQ(56u, reset.bytes.size());
    EXPECT_EQ(0, reset.bytes[8]) << "index";
    EXPECT_EQ(0, reset.bytes[9]) << "slot of the baseplate";
    EXPECT_EQ(dsp0, dsppeer__get<uint64_t>(reset.bytes, 16));
    EXPECT_EQ(34u, dsppeer__get<uint32_t>(reset.bytes, 44)) << "the driver process";
    EXPECT_EQ(0, reset.bytes[48]);
    ASSERT_TRUE(board_->exchange().waitForReport(16454));
    const ExchangeSimC::ReportS report = reports(16454).at(0);
    EXPECT_EQ('E', report.severity);
    EXPECT_EQ(0u, report.p1);
    EXPECT_EQ(0u, report.p2);
    EXPECT_EQ(0u, report.p3);
    EXPECT_EQ(1u, dsps.commandsOf(0).size()) << "what waited behind the command is gone";

    ASSERT_TRUE(dsps.waitFor([&] { return dsps.eventsOf("reset").size() == 2; })) << "silent: reset again";
    const DspPeerEventS secondReset = dsps.eventsOf("reset")[1];
    EXPECT_GE(msBetween(registered, secondReset.at), 2 * responseTimeMs) << "a whole response time more";
    // Late: timed from the first reset, after which the timer runs again;
    // never before: counted from the registration, as a first reset seen
    // late shortens the gap after it.
    EXPECT_EQ("", testtime__once(msBetween(reset.at, secondReset.at), responseTimeMs, secondReference.lateMs(),
                                 responseTimeMs));
    EXPECT_TRUE(board_->exchange().waitForReport(16454, 2));
    EXPECT_EQ(2u, reports(16454).size());

    dsps.setAcknowledge(0, true);
    dsps.registerDsp(0);
    ASSERT_TRUE(dsps.waitFor([&] { return dspmantest__setUps(dsps.commandsOf(0)).size() == 19; }));
    const std::vector<DspPeerCommandS> commands = dsps.commandsOf(0);
    EXPECT_EQ(0x13F1, commands.at(1).header) << "the new registration starts with the activation";
    size_t toneInitialisations = 0;
    for (const DspPeerCommandS& command : commands) toneInitialisations += command.header == 0x0874 ? 1 : 0;
    EXPECT_EQ(1u, toneInitialisations) << "the first registration's was dropped with the queue";

    const ExsimBytes counted = statistics();
    ASSERT_EQ(488u, counted.size());
    EXPECT_EQ(42u, dspmantest__net32(counted, 8 + 4 * 3)) << "DSP 0's generators created twice";
    EXPECT_EQ(38u, dspmantest__net32(counted, 8 + 120 + 4 * 3)) << "the tone bank allocated twice";
    EXPECT_EQ(19u, dspmantest__net32(counted, 8 + 360 + 4 * 3)) << "the old bank left with its objects";
    EXPECT_TRUE(reports(16483).empty());
}

}  // namespace
