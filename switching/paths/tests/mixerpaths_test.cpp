// The paths between endpoints and mixer parties among logging fake
// endpoints: which path a mixer gets, what each path asks of the endpoint
// and the mixer, an endpoint's own transmit slot, failures, a mixer or an
// endpoint that goes first.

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

#include <memory>
#include <typeinfo>

namespace mixerpaths_test {

const unsigned conn = 0x5151;
using PathP = std::unique_ptr<CrConConnPathC>;

// A mixer kind the factory has no path for.
class BaseKindMixerC : public CrAcmC {
public:
    bool connectTone(CrConErrorC&, CrConTimeSlotC const&, crDspAttenuationEnum) override { return false; }
    bool changeTone(CrConErrorC&, CrConTimeSlotC const&, crDspAttenuationEnum) override { return false; }
    bool disconnectTone(CrConErrorC&) override { return false; }
    bool setAccess(CrConErrorC&, unsigned char, unsigned, CrConChannelEndC const&, CrAceC*) override { return false; }
    bool resetAccess(CrConErrorC&, unsigned char, unsigned) override { return false; }
    bool resetAccess(CrConErrorC&, unsigned) override { return false; }
};

class MixerPaths : public MixerTest {
protected:
    PathP pathTo(CrAcmC& acm, unsigned char party, CrAceC* ace) { return mixersteps__path(conn, acm, party, ace); }
    static std::string end(CrConConnPathAcmC const& path)
    {
        const CrConChannelEndC right = path.channel()->rightChannelEnd();
        return "rd=" + text(right.readTimeSlot()) + " wr=" + text(right.writeTimeSlot());
    }
};

TEST_F(MixerPaths, EachMixerKindGetsItsPath)
{
    CrAceC* ace = endpoint(CrAcsTypeAnalogSubscriber);
    CrAcmAnnouncementC announcement;
    CrAcmConferenceC conference;
    CrAcmIntrusionC intrusion;
    CrAcmIntrusionC silent;
    silent.setSilentIntrusion(true);
    CrAcmCallWaitingC callWaiting;
    BaseKindMixerC base;
    struct KindS {
        CrAcmC* acm;
        std::type_info const* path;  // null: none
    };
    const std::vector<KindS> kinds = {
        {&announcement, &typeid(CrConConnPathAcmAnnouncementH8M8Bit)},
        {&conference, &typeid(CrConConnPathAcmH8M8Bit)},
        {&intrusion, &typeid(CrConConnPathAcmIntrusionH8M8Bit)},
        {&silent, &typeid(CrConConnPathAcmIntrusionH8M8Bit)},
        {&callWaiting, &typeid(CrConConnPathAcmCallWaitingH8M8Bit)},
        {&base, nullptr},
    };
    for (const KindS& k : kinds) {
        SCOPED_TRACE(k.acm->getAcsType());
        CrConConnPathC* path = nullptr;
        EXPECT_EQ(CrConConnPathC::evaluatePath(conn, k.acm, 1, ace, path), k.path != nullptr);
        if (k.path == nullptr) {
            EXPECT_EQ(path, nullptr);
            settle();
            const std::vector<std::string> texts = traceTexts(0x6E05);
            EXPECT_TRUE(!texts.empty() && texts.back() == "No path available");
            continue;
        }
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(typeid(*path), *k.path);
        EXPECT_EQ(k.acm->numOfPtr2Ptr(), 1);
        delete path;
        EXPECT_EQ(k.acm->numOfPtr2Ptr(), 0) << "the path withdraws its holder";
    }
}

TEST_F(MixerPaths, ConferencePartyConnectsBothSidesOnTheRightEnd)
{
    struct CaseS {
        const char* what;
        FakeAcePortSettingsS settings;
        unsigned newSlots;
        bool connected;
        std::vector<std::string> calls;  // after setPartnerType
    };
    const std::vector<CaseS> cases = {
        {"plain", {}, 2, true,
         {"setReadAccess", "setWriteAccess", "connectRxTs", "connectTxTs"}},
        {"own transmit slot", {CrAcsTypeNone, true, true, true, false, ""}, 1, true,
         {"setReadAccess", "setWriteAccess", "connectRxTs", "connectTxTs"}},
        {"connectTxTs fails", {CrAcsTypeNone, true, true, false, false, "connectTxTs"}, 2, false,
         {"setReadAccess", "setWriteAccess", "connectRxTs", "connectTxTs failed", "resetWriteAccess",
          "setPartnerType"}},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        CrAceC* first = endpoint(CrAcsTypeAnalogSubscriber);
        CrAceC* ace = endpoint(CrAcsTypeAnalogSubscriber, c.settings);
        CrAcmConferenceC acm;
        const unsigned before = h8mInUse();
        PathP firstPath = pathTo(acm, 0, first);
        PathP path = pathTo(acm, 1, ace);
        EXPECT_EQ(h8mInUse() - before, 2 + c.newSlots);
        auto& mixerPath = static_cast<CrConConnPathAcmC&>(*path);
        CrConErrorC result;
        ASSERT_TRUE(firstPath->connectTwoWay(result, nullptr, conn));
        log();
        EXPECT_EQ(path->connectTwoWay(result, nullptr, conn), c.connected);
        std::vector<std::string> got;
        for (std::string const& line : calls(ace)) {
            const std::string call = line.substr(0, line.find(' '));
            if (call == "setPartnerType" && got.empty()) continue;
            got.push_back(call + (line.size() > 7 && line.compare(line.size() - 7, 7, " failed") == 0 ? " failed" : ""));
        }
        EXPECT_EQ(got, c.calls);
        EXPECT_EQ(acm.connState(), 5u) << "the mixer took the party before the endpoint";
        EXPECT_TRUE(path->txConnected()) << "the receive side stays";
        EXPECT_EQ(path->rxConnected(), c.connected);
        EXPECT_EQ(path->rxActive(), c.connected);
        if (c.connected) {
            EXPECT_TRUE(path->connectTwoWay(result, nullptr, conn)) << "once connected, true at once";
        }
        const std::string rightEnd = end(mixerPath);
        EXPECT_EQ(dsp().back().substr(0, 2), "40");

        path->disconnect(result);
        std::vector<std::string> teardown = calls(ace);
        EXPECT_EQ(std::count_if(teardown.begin(), teardown.end(),
                                [](std::string const& l) { return l.rfind("disconnectRxTs", 0) == 0; }),
                  1);
        EXPECT_EQ(std::count_if(teardown.begin(), teardown.end(),
                                [](std::string const& l) { return l.rfind("resetReadAccess", 0) == 0; }),
                  1);
        EXPECT_FALSE(path->txConnected() || path->txActive() || path->rxActive());
        EXPECT_EQ(dsp(), (std::vector<std::string>{"1", "0"})) << rightEnd;
        firstPath->disconnect(result);
        path->deallocate(result);
        firstPath->deallocate(result);
        EXPECT_EQ(h8mInUse(), before) << "every slot back, the endpoint's own one with the endpoint";
    }
}

TEST_F(MixerPaths, AMixerDeletedUnderItsPathsLeavesThemWithout)
{
    CrAceC* aces[2] = {endpoint(CrAcsTypeAnalogSubscriber), endpoint(CrAcsTypeAnalogSubscriber)};
    auto* acm = new CrAcmConferenceC;
    PathP paths[2] = {pathTo(*acm, 0, aces[0]), pathTo(*acm, 1, aces[1])};
    CrConErrorC result;
    ASSERT_TRUE(paths[0]->connectTwoWay(result, nullptr, conn) && paths[1]->connectTwoWay(result, nullptr, conn));
    log();
    size_t before = reportCount();
    delete acm;
    EXPECT_EQ(reportsFrom(before, 2),
              (std::vector<PathReportS>{{'E', 20000, 2, 159, 4}, {'E', 20000, 2, 159, 4}}));
    for (PathP const& path : paths) EXPECT_EQ(static_cast<CrConConnPathAcmC&>(*path).mixer(), nullptr);
    before = reportCount();
    paths[0]->disconnect(result);
    EXPECT_EQ(reportsFrom(before, 1), (std::vector<PathReportS>{{'E', 20000, 3, 9166, 0}}));
    settle();
    const std::vector<std::string> texts = traceTexts(0x6E05);
    EXPECT_TRUE(!texts.empty() && texts.back() == "Path H8M8Bit disconnect 1 myAcmP == NULL");
    EXPECT_TRUE(log().empty()) << "the endpoint is left as it is";
    before = reportCount();
    for (PathP& path : paths) path.reset();
    settle();
    EXPECT_EQ(reportCount(), before) << "the paths' destruction does not touch the dead mixer";
}

TEST_F(MixerPaths, CallWaitingAndIntrusionPartiesWhereTheyHear)
{
    struct CaseS {
        const char* what;
        bool intrusion;
        bool silent;
        unsigned char party;
        bool receivesChannel;
        bool takesAccess;
    };
    const std::vector<CaseS> cases = {
        {"call waiting, called party", false, false, 0, true, true},
        {"call waiting, peer", false, false, 1, false, true},
        {"intrusion, peer", true, false, 1, false, true},
        {"intrusion, intruder", true, false, 2, true, true},
        {"silent intruder", true, true, 2, false, false},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(c.what);
        CrAcmCallWaitingC callWaiting;
        CrAcmIntrusionC intrusion;
        intrusion.setSilentIntrusion(c.silent);
        CrAcmC& acm = c.intrusion ? static_cast<CrAcmC&>(intrusion) : static_cast<CrAcmC&>(callWaiting);
        CrAceC* ace = endpoint(CrAcsTypeAnalogSubscriber);
        PathP path = pathTo(acm, c.party, ace);
        log();
        CrConErrorC result;
        EXPECT_TRUE(c.silent ? path->connectSend(result, nullptr, conn) : path->connectTwoWay(result, nullptr, conn));
        const std::vector<std::string> got = calls(ace, {"setReadAccess", "setWriteAccess", "connectRxTs"});
        EXPECT_EQ(got.size(), (c.takesAccess ? 2u : 0u) + (c.receivesChannel ? 1u : 0u));
        EXPECT_EQ(path->txConnected(), c.takesAccess) << "connected, also where it hears directly";
        auto parties = [&] { return c.intrusion ? intrusion.numOfParties() : callWaiting.numOfParties(); };
        EXPECT_EQ(parties(), 1u) << "the mixer has the party's end";
        log();
        path->disconnect(result);
        if (c.silent) {
            EXPECT_TRUE(log().empty()) << "the silent intruder's endpoint is left alone";
        }
        EXPECT_EQ(parties(), 0u);
    }
}

TEST_F(MixerPaths, AHandedChannelIsNeverFreed)
{
    CrAceC* ace = endpoint(CrAcsTypeAnalogSubscriber);
    CrAcmIntrusionC acm;
    const unsigned before = h8mInUse();
    CrConErrorC result;
    auto* channel = new CrConChannelC();
    ASSERT_TRUE(channel->allocate(result, conn));
    {
        CrConConnPathAcmIntrusionH8M8Bit path(conn, 2, &acm, ace);
        path.setConChannel(channel);
        EXPECT_TRUE(path.allocate(result)) << "the channel is defined already";
        EXPECT_TRUE(path.deallocate(result));
        EXPECT_EQ(path.channel(), channel);
    }
    EXPECT_TRUE(channel->isDefined());
    EXPECT_EQ(h8mInUse(), before + 2);
    channel->free(conn);
    delete channel;
}

TEST_F(MixerPaths, AnnouncementListenerHearsTheAnnouncerAgainAfterARestore)
{
    CrAceC* announcer = endpoint(CrAcsTypeAnalogSubscriber);
    CrAceC* listener = endpoint(CrAcsTypeAnalogSubscriber);
    CrAcmAnnouncementC acm;
    PathP announcerPath = pathTo(acm, 0, announcer);
    PathP listenerPath = pathTo(acm, 1, listener);
    CrConErrorC result;
    ASSERT_TRUE(announcerPath->connectReceive(result, nullptr, conn));
    const CrConChannelEndC right = static_cast<CrConConnPathAcmC&>(*announcerPath).channel()->rightChannelEnd();
    const std::string heard = "rd=" + std::to_string(right.writeTimeSlot().highway()) + "/" +
                              std::to_string(right.writeTimeSlot().slot()) + "/3";
    log();
    ASSERT_TRUE(listenerPath->connectSend(result, nullptr, conn));
    std::vector<std::string> got = calls(listener, {"connectRxTs"});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].find(heard), std::string::npos) << got[0];
    EXPECT_TRUE(listenerPath->txConnected());

    EXPECT_TRUE(listenerPath->removeAceReadAccess(listener));
    EXPECT_FALSE(listenerPath->txConnected());
    EXPECT_TRUE(listenerPath->restoreAceReadAccess(listener));
    got = calls(listener, {"disconnectRxTs", "connectRxTs"});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[1].find(heard), std::string::npos) << "the announcer's slot again: " << got[1];
    EXPECT_TRUE(listenerPath->txConnected());

    EXPECT_TRUE(listenerPath->restoreAceReadAccess(announcer)) << "another endpoint changes nothing";
    listenerPath->disconnect(result);
    announcerPath->disconnect(result);
    EXPECT_FALSE(listenerPath->txConnected() || listenerPath->txActive());
    EXPECT_TRUE(dsp().empty());
}

TEST_F(MixerPaths, AnEndpointDestroyedUnderAMixerIsNeverTouched)
{
    struct CaseS {
        const char* what;
        bool callWaiting;
    };
    for (const CaseS c : {CaseS{"conference", false}, CaseS{"call waiting", true}}) {
        SCOPED_TRACE(c.what);
        CrAceC* first = endpoint(CrAcsTypeAnalogSubscriber);
        CrAceC* second = endpoint(CrAcsTypeAnalogSubscriber);
        CrAcmConferenceC conference;
        CrAcmCallWaitingC callWaiting;
        CrAcmC& acm = c.callWaiting ? static_cast<CrAcmC&>(callWaiting) : static_cast<CrAcmC&>(conference);
        PathP paths[2] = {pathTo(acm, 0, first), pathTo(acm, 1, second)};
        CrConErrorC result;
        ASSERT_TRUE(paths[0]->connectTwoWay(result, nullptr, conn));
        // The mixer keeps the peer's endpoint; it goes before the mixer
        // would feed it.
        ASSERT_TRUE(acm.setAccess(result, 1, conn, CrConChannelEndC(conn, CrConTimeSlotC(3, 1), CrConTimeSlotC(3, 2)),
                                  second));
        const std::string gone = std::to_string(second->id()) + " ";
        destroy(second);
        log();
        EXPECT_TRUE(acm.connect(result, 1));
        EXPECT_FALSE(paths[1]->connectTwoWay(result, nullptr, conn)) << "no endpoint to connect";
        paths[1]->disconnect(result);
        paths[0]->disconnect(result);
        for (PathP& path : paths) path.reset();
        for (std::string const& line : log()) EXPECT_NE(line.rfind(gone, 0), 0u) << line;
        dsp();
    }
}

}  // namespace
