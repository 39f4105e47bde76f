// What the mixers and mixer paths do when the DSP refuses a request, when an
// endpoint takes a side for its own use or keeps transmitting, when the
// channel refuses an endpoint's own slot, and with an announcer that
// transmits on a fixed slot; against the stand-in DSP manager, which can
// refuse any one action.

#include "support/mixerSteps.h"
#include "support/mixerTestSupport.h"

#include "CrAcmAnnouncementC.h"
#include "CrAcmCallWaitingC.h"
#include "CrAcmConferenceC.h"
#include "CrAcmIntrusionC.h"
#include "CrConChannelC.h"
#include "CrConConnPathAcmAnnouncementH8M8Bit.h"
#include "CrConConnPathAcmIntrusionH8M8Bit.h"
#include "CrConErrorC.h"
#include "DspInterfaceRecords.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace mixerfaults_test {

const unsigned conn = 0x4713;
using PathP = std::unique_ptr<CrConConnPathC>;

class MixerFaults : public MixerTest {
protected:
    bool join(CrAcmC& acm, unsigned char party) { return mixersteps__join(acm, conn, party); }
    PathP pathTo(CrAcmC& acm, unsigned char party, CrAceC* ace) { return mixersteps__path(conn, acm, party, ace); }
};

TEST_F(MixerFaults, ARefusedPartyMixerRequestIsReported)
{
    struct CaseS {
        const char* what;
        bool intrusion;
        unsigned refused;
        bool atConnect;  // else when the first party leaves
        uint16_t report;
    };
    const std::vector<CaseS> cases = {
        {"call waiting, connect", false, CrDspActionConnectCallWaiting, true, 20183},
        {"call waiting, tone", false, CrDspActionCallWaitingTone, true, 20183},
        {"call waiting, disconnect", false, CrDspActionDisconnect, false, 20182},
        {"call waiting, release", false, CrDspActionDealloc, false, 20181},
        {"call waiting, tone off", false, CrDspActionCallWaitingDisconnectTone, false, 20183},
        {"intrusion, connect", true, CrDspActionConnectIntrusion, true, 20184},
        {"intrusion, tone", true, CrDspActionIntrusionTone, true, 20183},
        {"intrusion, disconnect", true, CrDspActionDisconnect, false, 20186},
        {"intrusion, release", true, CrDspActionDealloc, false, 20185},
        {"intrusion, tone off", true, CrDspActionIntrusionDisconnectTone, false, 20183},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        CrAcmCallWaitingC callWaiting;
        CrAcmIntrusionC intrusion;
        CrAcmC& acm = c.intrusion ? static_cast<CrAcmC&>(intrusion) : static_cast<CrAcmC&>(callWaiting);
        const unsigned char parties = c.intrusion ? 3 : 2;
        for (unsigned char party = 0; party + 1 < parties; ++party) ASSERT_TRUE(join(acm, party));
        settle();
        const size_t before = reportCount();
        if (c.atConnect) dspAnswer(c.refused, dspFails);
        const bool connected = join(acm, parties - 1);
        EXPECT_EQ(connected, !c.atConnect);
        if (!c.atConnect) {
            dspAnswer(c.refused, dspFails);
            CrConErrorC result;
            acm.removeParty(result, 0);
            EXPECT_FALSE(acm.resetAccess(result, 0, conn) && c.refused != CrDspActionCallWaitingDisconnectTone &&
                         c.refused != CrDspActionIntrusionDisconnectTone);
        }
        dspAnswer(c.refused, dspOk);
        const std::vector<PathReportS> reports = reportsFrom(before, 1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], (PathReportS{'E', c.report, 0, 0, 0}));
        dsp();
        CrConErrorC result;
        acm.resetAccess(result, conn);
        dsp();
    }
}

TEST_F(MixerFaults, AConferencePartyTakesEachSideForItsOwnUseAndGivesItBack)
{
    struct StepS {
        const char* what;
        std::function<bool(CrConConnPathC&, CrAceC*)> call;
        bool tx, rx;
        std::vector<std::string> calls;
    };
    const std::vector<StepS> steps = {
        {"its transmission", [](CrConConnPathC& p, CrAceC* a) { return p.removeAceWriteAccess(a); }, true, false,
         {"disconnectTxTs"}},
        {"its transmission back", [](CrConConnPathC& p, CrAceC* a) { return p.restoreAceWriteAccess(a); }, true, true,
         {"setWriteAccess conn=4713 connect=1", "connectTxTs"}},
        {"its reception", [](CrConConnPathC& p, CrAceC* a) { return p.removeAceReadAccess(a); }, false, true,
         {"disconnectRxTs"}},
        {"its reception back", [](CrConConnPathC& p, CrAceC* a) { return p.restoreAceReadAccess(a); }, true, true,
         {"setReadAccess conn=4713 connect=1", "connectRxTs"}},
        {"another endpoint's side", [](CrConConnPathC& p, CrAceC*) { return p.removeAceReadAccess(nullptr); }, true,
         true, {}},
    };
    CrAceC* first = endpoint(CrAcsTypeAnalogSubscriber);
    CrAceC* ace = endpoint(CrAcsTypeAnalogSubscriber);
    CrAcmConferenceC acm;
    PathP firstPath = pathTo(acm, 0, first);
    PathP path = pathTo(acm, 1, ace);
    CrConErrorC result;
    ASSERT_TRUE(firstPath->connectTwoWay(result, nullptr, conn) && path->connectTwoWay(result, nullptr, conn));
    log();
    for (const StepS& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(s.call(*path, ace));
        EXPECT_EQ(path->txConnected(), s.tx);
        EXPECT_EQ(path->rxConnected(), s.rx);
        std::vector<std::string> got;
        for (std::string const& line : calls(ace)) got.push_back(line.substr(0, line.find(" end=")));
        EXPECT_EQ(got, s.calls);
    }
    path->disconnect(result);
    firstPath->disconnect(result);
    dsp();
}

TEST_F(MixerFaults, AnEndpointStillTransmittingOnItsOwnSlotKeepsItsSide)
{
    FakeAcePortSettingsS own;
    own.ownTransmitSlot = true;
    CrAceC* first = endpoint(CrAcsTypeAnalogSubscriber);
    CrAceC* ace = endpoint(CrAcsTypeAnalogSubscriber, own);
    CrAcmConferenceC acm;
    PathP firstPath = pathTo(acm, 0, first);
    PathP path = pathTo(acm, 1, ace);
    CrConErrorC result;
    ASSERT_TRUE(firstPath->connectTwoWay(result, nullptr, conn) && path->connectTwoWay(result, nullptr, conn));
    log();
    path->disconnect(result);
    char expected[64];
    snprintf(expected, sizeof expected, "SO %05d: TX not disconnected. Still in use by ACE.", int(ace->id()));
    settle();
    const std::vector<std::string> noted = traceTexts(0x6E06);
    EXPECT_NE(std::find(noted.begin(), noted.end(), expected), noted.end());
    EXPECT_TRUE(calls(ace, {"disconnectTxTs"}).empty()) << "its transmit side stays";
    EXPECT_TRUE(path->rxConnected());
    EXPECT_FALSE(path->txConnected() || path->rxActive() || path->txActive());
    firstPath->disconnect(result);
    dsp();
}

TEST_F(MixerFaults, AnAnnouncerOnAFixedSlotTakesNoSlot)
{
    FakeAcePortSettingsS music;
    music.h8mHighway = 3;
    music.h8mSlot = 17;
    CrAceC* announcer = endpoint(CrAcsTypeAnalogSubscriber, music);
    CrAcmAnnouncementC acm;
    const unsigned before = h8mInUse();
    PathP path = pathTo(acm, 0, announcer);
    auto& announcerPath = static_cast<CrConConnPathAcmAnnouncementH8M8Bit&>(*path);
    EXPECT_EQ(h8mInUse(), before) << "the channel is the fixed slot both ways";
    ASSERT_NE(announcerPath.channel(), nullptr);
    const CrConChannelEndC right = announcerPath.channel()->rightChannelEnd();
    EXPECT_EQ(MixerTest::text(right.readTimeSlot()), "3/17");
    EXPECT_EQ(MixerTest::text(right.writeTimeSlot()), "3/17");
    CrConErrorC result;
    log();
    ASSERT_TRUE(path->connectReceive(result, nullptr, conn));
    const std::vector<std::string> got = calls(announcer, {"connectTxTs"});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].find("wr=3/17/3"), std::string::npos) << got[0];
    path->disconnect(result);
    path->deallocate(result);
    EXPECT_EQ(h8mInUse(), before) << "the fixed slot is never given to the administrator";
}

TEST_F(MixerFaults, AnOwnSlotTheChannelRefusesGoesBackToTheEndpoint)
{
    FakeAcePortSettingsS own;
    own.ownTransmitSlot = true;
    CrAceC* ace = endpoint(CrAcsTypeAnalogSubscriber, own);
    CrAcmIntrusionC acm;
    CrConErrorC result;
    CrConChannelC channel;
    ASSERT_TRUE(channel.allocate(result, conn));
    {
        CrConConnPathAcmIntrusionH8M8Bit path(conn, 0, &acm, ace);
        path.setConChannel(&channel);
        log();
        settle();
        const size_t before = reportCount();
        EXPECT_FALSE(path.handOverH8mTxTimeslotFromRightEndToPath()) << "the right end has its slot already";
        const std::vector<std::string> got = calls(ace, {"handOverOwnWriteTimeslot", "setOwnWriteTimeslot"});
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1].substr(got[1].find(' ')), got[0].substr(got[0].find(' '))) << "the same slot back";
        EXPECT_EQ(reportsFrom(before, 1), (std::vector<PathReportS>{{'E', 20218, 0, 0, 0}}));
    }
    channel.free(conn);
}

TEST_F(MixerFaults, AnAccessOnlyRequestedIsGivenBack)
{
    struct CaseS {
        const char* what;
        bool write, read;  // what the endpoint allows now
        bool connectSend;  // one way; else both ways
    };
    const std::vector<CaseS> cases = {
        {"neither side allowed", false, false, false},
        {"transmission not allowed", false, true, false},
        {"reception not allowed, one way", true, false, true},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        CrAceC* first = endpoint(CrAcsTypeAnalogSubscriber);
        FakeAcePortSettingsS settings;
        settings.allowWrite = c.write;
        settings.allowRead = c.read;
        CrAceC* ace = endpoint(CrAcsTypeAnalogSubscriber, settings);
        CrAcmConferenceC acm;
        PathP firstPath = pathTo(acm, 0, first);
        PathP path = pathTo(acm, 1, ace);
        CrConErrorC result;
        ASSERT_TRUE(firstPath->connectTwoWay(result, nullptr, conn));
        ASSERT_TRUE(c.connectSend ? path->connectSend(result, nullptr, conn)
                                  : path->connectTwoWay(result, nullptr, conn));
        log();
        path->disconnectReceive(result);
        path->disconnectSend(result);
        const std::vector<std::string> resets = calls(ace, {"resetReadAccess", "resetWriteAccess"});
        EXPECT_EQ(resets.size(), c.connectSend ? 1u : 2u) << "every access taken goes back";
        EXPECT_FALSE(path->txActive() || path->rxActive());
        firstPath->disconnect(result);
        dsp();
    }
}

}  // namespace
