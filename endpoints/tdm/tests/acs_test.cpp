// Connectable objects: object ids, links, and tones played along their
// cadences with real timeouts taken by the test's thread, the warn-tone
// setting of the system database, the park tone by the node's music
// source with the music-on-hold player, the DECT synchronisation tones.

#include "support/tdmFixture.h"

#include "support/oselTestProgram.h"

#include "CrCnfWarnTone.h"
#include "CrMgrMusicOnHoldC.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiMgrC.h"
#include "CrSwiEndpointHooks.h"
#include "CrToneC.h"
#include "SwitchAcsTmoRec.h"
#include "testpeerstimeout.h"
#include "testtime.h"

#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace acs_test {

const std::string musicDirectory = "/home/orbalin/voice/music";
const uint32_t monitorTextSig = 0x6E05;
const uint32_t swiMgrError = 3;

class Acs : public TdmTest {
protected:
    void SetUp() override
    {
        TdmTest::SetUp();
        if (HasFatalFailure()) return;
        std::string content = localisationWith("ToneBusy", "0 2 100 TONE3 200 SILENCE");
        content = content.substr(0, content.find("ToneCongestion=")) + "ToneCongestion=0 2 150 TONE4 150 SILENCE" +
                  content.substr(content.find('\n', content.find("ToneCongestion=")));
        content = content.substr(0, content.find("ToneConference=")) + "ToneConference=0 2 100 TONE7 100 SILENCE" +
                  content.substr(content.find('\n', content.find("ToneConference=")));
        writeLocalisation("CH", content);
        crswi__installEndpointHooks();
        // Loaded once for the program, from the first test's file.
        CrToneC::init();
    }

    // The switch monitor's text lines of a kind.
    std::vector<std::string> monitorTexts(uint32_t kind) const
    {
        std::vector<std::string> out;
        for (const ExsimBytes& got : exchange_->received("crMonSwitchProc", monitorTextSig))
            if (oseltest__field<uint32_t>(got, 28) == kind) out.emplace_back(reinterpret_cast<const char*>(got.data()) + 40);
        return out;
    }

    void setMusicSource(unsigned char source)
    {
        CrMgrMusicOnHoldC::getInstance()->setMohSettings(CrSwiAsynchProxyC::getLocalNodeId(), CrMusicSourceC(source),
                                                         CrMusicVolumeC(5));
    }
};

using Steps = std::vector<std::string>;

TEST_F(Acs, ACadenceMovesTheReceiveSideAtEachExpiry)
{
    auto object = probe();
    CrConErrorC result;
    const std::string order =
        cadence([&] { ASSERT_TRUE(object->startTone(result, CrToneBusy)); }, {100, 200, 100, 200});
    EXPECT_EQ(order, "<|><|><|><|>");
    EXPECT_EQ(steps(), (Steps{"connect 0/9", "change 0/3", "change 0/9", "change 0/3", "change 0/9"}));
    EXPECT_TRUE(object->stopTone(result));
}

TEST_F(Acs, AToneOverARunningOneChangesAndRestartsTheTimer)
{
    auto object = probe();
    CrConErrorC result;
    ASSERT_TRUE(object->startTone(result, CrToneBusy));
    // The busy tone's first step (100 ms) would come before the new tone's
    // 150 ms, and so before its early mark, had the timer run on.
    const std::string order =
        cadence([&] { ASSERT_TRUE(object->startTone(result, CrToneCongestion)); }, {150, 150});
    EXPECT_EQ(order, "<|><|>");
    EXPECT_EQ(steps(), (Steps{"connect 0/9", "change 0/10", "change 0/3", "change 0/10"}));

    ASSERT_TRUE(object->stopTone(result));
    pump(400);
    EXPECT_EQ(steps().back(), "disconnect") << "stopped: no timer left";
    EXPECT_FALSE(object->toneActive());
    EXPECT_TRUE(object->stopTone(result)) << "nothing to stop";
    EXPECT_EQ(steps().size(), 5u);
}

TEST_F(Acs, TheDectSynchronisationTonesStayConnectedAndWoxConnectsOncePerProcess)
{
    auto first = probe();
    auto second = probe();
    auto quova = probe();
    CrConErrorC result;
    ASSERT_TRUE(first->startTone(result, CrToneWoxDectSync));
    ASSERT_TRUE(second->startTone(result, CrToneWoxDectSync));
    EXPECT_TRUE(second->toneActive()) << "recorded without connecting";
    ASSERT_TRUE(quova->startTone(result, CrToneQuovaDectSync));
    EXPECT_TRUE(first->stopTone(result));
    EXPECT_TRUE(quova->stopTone(result));
    EXPECT_EQ(steps(), (Steps{"connect 0/1", "connect 0/1"}));
    EXPECT_TRUE(first->toneActive());
    EXPECT_TRUE(quova->toneActive());
}

TEST_F(Acs, ToneAbove29IsReportedAndPlaysRowZero)
{
    auto object = probe();
    CrConErrorC result;
    const size_t before = exchange_->reports().size();
    ASSERT_TRUE(object->startTone(result, CrToneEnum(30)));
    ASSERT_TRUE(oseltest__eventually([&] { return reportsSince(before).size() == 1; }));
    const auto report = reportsSince(before).front();
    EXPECT_EQ(report.severity, 'E');
    EXPECT_EQ(report.code, 20218);
    EXPECT_EQ(report.p1, 30u);
    EXPECT_EQ(steps(), (Steps{"connect 0/3"}));

    object->failing = true;
    EXPECT_FALSE(object->startTone(result, CrToneBusy)) << "a failed change";
    EXPECT_EQ(result.getError(), CrConErrorC::InternalError);
    pump(300);
    EXPECT_EQ(steps().size(), 2u) << "no timer after a failure";
}

TEST_F(Acs, OnlyATimerOfOperationOneStepsAndADeletedObjectsTimerIsDropped)
{
    auto object = probe();
    CrConErrorC result;
    ASSERT_TRUE(object->startTone(result, CrToneBusy));
    SwitchAcsTmoRec other{0x6F05, object->getUniquePerClassObjId(), object->id(), 0, 0, object.get()};
    object->timeout(&other);
    EXPECT_EQ(steps(), (Steps{"connect 0/9"}));

    // The expiry waits in the queue while its object goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const SwitchAcsTmoRec stale{SwitchAcsTmoSig, object->getUniquePerClassObjId(), object->id(), 0, 0, object.get()};
    const unsigned short gone = object->id();
    object.reset();
    auto successor = probe();
    pump(300);
    EXPECT_EQ(steps(), (Steps{"connect 0/9"}));

    // A timer of an object that is gone is traced, while the switch
    // manager's tracing is on.
    CrSwiMgrC manager(0);
    for (bool tracing : {false, true}) {
        CrSwiMgrC::setTracing(tracing);
        SwitchAcsTmoRec copy = stale;
        manager.acsTimeout(&copy);
    }
    CrSwiMgrC::setTracing(false);
    EXPECT_EQ(steps(), (Steps{"connect 0/9"}));
    char expected[80];
    snprintf(expected, sizeof expected, "Switch object of timeout not allocated, ObjId not found, objId:%03u", gone);
    ASSERT_TRUE(oseltest__eventually([&] { return !monitorTexts(swiMgrError).empty(); }));
    EXPECT_EQ(monitorTexts(swiMgrError), (Steps{expected}));
}

struct WarnCaseS {
    const char* what;
    int setting;
    Steps steps;
};

TEST_F(Acs, TheWarnToneFollowsTheDatabasesSetting)
{
    const std::vector<WarnCaseS> cases = {
        {"full cadence", 0, {"connect 0/13", "change 0/3", "change 0/13", "change 0/3"}},
        {"one cycle, ending on silence", 2, {"connect 0/13", "change 0/3"}},
        {"off", 1, {}},
        {"no answer counts as off", -1, {}},
        {"an unknown setting plays nothing new", 5, {}},
    };
    for (const WarnCaseS& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        warnTone = c.setting;
        auto object = probe();
        CrConErrorC result;
        const double began = testtime__nowMs();
        // How late the kernel ends a wait of the database's limit now.
        std::unique_ptr<TestPeerTimeoutC> reference;
        if (c.setting < 0) reference = std::make_unique<TestPeerTimeoutC>(1000);
        EXPECT_TRUE(object->startTone(result, CrToneConference));
        const double waitedMs = testtime__nowMs() - began;
        if (reference) {
            // The kernel times the wait on its own clock: the test's may read
            // a millisecond less.
            EXPECT_EQ("", testtime__once(waitedMs, 1000, reference->lateMs(), 1));
        }
        pump(370, c.steps.size());
        EXPECT_EQ(steps(), c.steps);
        object->stopTone(result);
    }

    // Off leaves a running tone as it is; an unknown setting is reported and
    // puts the running tone back on its phase's slot, with its timer
    // restarted.
    const std::vector<WarnCaseS> running = {
        {"off", 1, {"connect 0/9", "change 0/3"}},
        {"unknown", 5, {"connect 0/9", "change 0/9", "change 0/3"}},
    };
    for (const WarnCaseS& c : running) {
        SCOPED_TRACE(c.what);
        log_.clear();
        warnTone = c.setting;
        const size_t before = exchange_->reports().size();
        auto object = probe();
        CrConErrorC result;
        ASSERT_TRUE(object->startTone(result, CrToneBusy));
        EXPECT_TRUE(object->startTone(result, CrToneIntrusion));
        pump(150, c.steps.size());
        EXPECT_EQ(steps(), c.steps);
        object->stopTone(result);
        const auto reports = reportsSince(before);
        if (c.setting == 5) {
            ASSERT_TRUE(oseltest__eventually([&] { return !reportsSince(before).empty(); }));
            EXPECT_EQ(reportsSince(before)[0].severity, 'W');
            EXPECT_EQ(reportsSince(before)[0].code, 20187);
        } else {
            EXPECT_TRUE(reports.empty());
        }
    }
}

TEST_F(Acs, TheWarnToneSettingAndTheFirstStartNoticeGoToTheDatabase)
{
    for (unsigned char tone : {0, 2}) EXPECT_TRUE(crCnfSetWarnTone(CrConfToneC(tone)));
    crCnfFirstStartWarnTone();
    ASSERT_TRUE(exchange_->waitFor("smSysServerProc", 0xBD08, 2));
    ASSERT_TRUE(exchange_->waitFor("smSysServerProc", 0xBD07, 1));
    const auto settings = exchange_->received("smSysServerProc", 0xBD08);
    ASSERT_EQ(settings.size(), 2u);
    for (size_t i = 0; i < settings.size(); ++i) {
        EXPECT_EQ(settings[i].size(), 12u);
        EXPECT_EQ(settings[i][9], i == 0 ? 0 : 2);
    }
    EXPECT_EQ(exchange_->received("smSysServerProc", 0xBD07).at(0).size(), 12u);
}

TEST_F(Acs, TheOnHookAlertToneIsAttenuated)
{
    auto object = probe();
    CrConErrorC result;
    ASSERT_TRUE(object->startTone(result, CrToneDualToneAlertSigOnHook));
    ASSERT_TRUE(object->stopTone(result));
    ASSERT_TRUE(object->startTone(result, CrToneBusy));
    ASSERT_TRUE(object->startTone(result, CrToneDualToneAlertSigOnHook));
    pump(150);
    EXPECT_EQ(steps(), (Steps{"connect 0/5 att", "disconnect", "connect 0/9", "change 0/5 att"}));
}

TEST_F(Acs, TheParkToneFollowsTheMusicSource)
{
    const std::string directory = rooted(musicDirectory);
    std::filesystem::create_directories(directory);
    oseltest__writeFile(directory + "/moh.wav", "music");
    struct ParkCaseS {
        unsigned char source;
        const char* connected;
    };
    const std::vector<ParkCaseS> cases = {{4, "connect 0/9"}, {2, "connect 0/2"}, {1, "connect 0/0"}, {0, "connect 0/3"}};
    for (const ParkCaseS& c : cases) {
        SCOPED_TRACE(int(c.source));
        log_.clear();
        setMusicSource(c.source);
        auto object = probe();
        CrConErrorC result;
        ASSERT_TRUE(object->startTone(result, CrTonePark));
        EXPECT_EQ(steps(), (Steps{c.connected}));
        ASSERT_TRUE(object->stopTone(result));
    }

    EXPECT_FALSE(oseltest__exists(directory + "/moh.wav"));
    EXPECT_EQ(oseltest__readFile(directory + "/used.moh.wav"), "music");
    ASSERT_TRUE(switching_->waitFor(2));
    const auto got = switching_->received();
    ASSERT_EQ(got.size(), 2u);
    const std::string path = musicDirectory + "/used.moh.wav";
    EXPECT_EQ(oseltest__field<uint32_t>(got[0], 0), 0xA808u);
    EXPECT_EQ(got[0].size(), path.size() + 1 + 24);
    EXPECT_EQ(ntohs(oseltest__field<uint16_t>(got[0], 10)), 0x0077u) << "the audio player's port";
    EXPECT_EQ(ntohs(oseltest__field<uint16_t>(got[0], 12)), 40u);
    EXPECT_EQ(got[0][14], 0u);
    EXPECT_EQ(got[0][15], 2u);
    EXPECT_EQ(got[0][16], 5u) << "the volume";
    EXPECT_EQ(ntohs(oseltest__field<uint16_t>(got[0], 18)), 1u);
    EXPECT_EQ(ntohs(oseltest__field<uint16_t>(got[0], 20)), path.size() + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got[0].data()) + 22), path);
    EXPECT_EQ(oseltest__field<uint32_t>(got[1], 0), 0xA809u);
    EXPECT_EQ(got[1].size(), 16u);
    EXPECT_EQ(ntohl(oseltest__field<uint32_t>(got[1], 12)), 40u);

    // Without a music file the internal music cannot start.
    std::filesystem::remove(directory + "/used.moh.wav");
    setMusicSource(2);
    const size_t before = exchange_->reports().size();
    auto object = probe();
    CrConErrorC result;
    EXPECT_TRUE(object->startTone(result, CrTonePark));
    ASSERT_TRUE(oseltest__eventually([&] { return !reportsSince(before).empty(); }));
    EXPECT_EQ(reportsSince(before).front().code, 20303);
    EXPECT_EQ(reportsSince(before).front().severity, 'E');
    setMusicSource(4);
}

TEST_F(Acs, AMusicFileThatCannotReplaceTheOneInUseIsReported)
{
    // A directory that cannot be deleted nor replaced where the file in use
    // would be: the first start only knows no file in use yet.
    const std::string directory = rooted(musicDirectory);
    std::filesystem::create_directories(directory + "/used.moh.wav/held");
    oseltest__writeFile(directory + "/moh.wav", "music");
    setMusicSource(2);
    const std::vector<std::vector<uint16_t>> starts = {{20305}, {20304, 20305}};
    for (const auto& expected : starts) {
        SCOPED_TRACE(expected.size());
        const size_t before = exchange_->reports().size();
        auto object = probe();
        CrConErrorC result;
        EXPECT_TRUE(object->startTone(result, CrTonePark));
        ASSERT_TRUE(oseltest__eventually([&] { return reportsSince(before).size() >= expected.size(); }));
        std::vector<uint16_t> codes;
        for (const auto& report : reportsSince(before)) {
            codes.push_back(report.code);
            EXPECT_EQ(report.severity, 'E');
            EXPECT_EQ(report.p1, 0u);
        }
        EXPECT_EQ(codes, expected);
        EXPECT_TRUE(object->stopTone(result));
    }
    EXPECT_EQ(oseltest__readFile(directory + "/moh.wav"), "music");
    setMusicSource(4);
}

TEST_F(Acs, ObjectIdsSkip0xFFFF)
{
    std::unique_ptr<ToneProbeC> object = probe();
    while (object->id() != 0xFFFE) object = probe();
    object = probe();
    EXPECT_EQ(object->id(), 0u);
}

TEST_F(Acs, AtMostThreeClientsAndTheLastUnlinkDeletes)
{
    ToneProbeC* object = probe().release();
    const unsigned identifier = object->getUniquePerClassObjId();
    CrConErrorC result;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(object->link(result));
    const size_t before = exchange_->reports().size();
    EXPECT_FALSE(object->link(result));
    EXPECT_EQ(result.getError(), CrConErrorC::TooManyLinks);
    EXPECT_EQ(object->linkCount(), 3u);
    ASSERT_TRUE(oseltest__eventually([&] { return reportsSince(before).size() == 1; }));
    EXPECT_EQ(reportsSince(before)[0].code, 20218);
    EXPECT_EQ(reportsSince(before)[0].p1, 3u);

    EXPECT_TRUE(object->unlink(result));
    EXPECT_TRUE(object->unlink(result));
    EXPECT_TRUE(CrAcsC::stillExists(object, identifier));
    EXPECT_TRUE(object->unlink(result));
    EXPECT_FALSE(CrAcsC::stillExists(object, identifier)) << "deleted by its last unlink";

    auto unlinked = probe();
    CrConErrorC refused;
    EXPECT_FALSE(unlinked->unlink(refused));
    EXPECT_EQ(refused.getError(), CrConErrorC::NoLinkToUnlink);
    ASSERT_TRUE(oseltest__eventually([&] { return reportsSince(before).size() == 2; }));
    EXPECT_EQ(reportsSince(before)[1].p1, 0u);
}

}  // namespace
