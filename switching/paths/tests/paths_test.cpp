// The endpoint-to-endpoint paths among fake endpoints with the real H8M
// administrator: which path two endpoints get, what each path asks of the
// endpoints and of the administrator, how failures are undone, and how an
// endpoint's own transmit slot moves between it and the channel.

#include "support/pathTestSupport.h"

#include "CrAceIpPhoneC.h"
#include "CrConConnPathH8MH8M4Bit.h"
#include "CrConConnPathIpDirect.h"
#include "CrConConnPathMediaProxy.h"
#include "CrConConnectionTracing.h"
#include "CrConErrorC.h"

#include <map>
#include <regex>
#include <typeinfo>

namespace paths_test {

struct EndS {
    std::string read;
    std::string write;
};

// The channel end a fake got with its connect call ("end=.. rd=h/s/m wr=h/s/m").
EndS endOf(std::string const& line)
{
    std::smatch m;
    if (!std::regex_search(line, m, std::regex("rd=(\\S+) wr=(\\S+)"))) return {};
    return {m[1], m[2]};
}

std::string slotOf(std::string const& line)
{
    std::smatch m;
    if (!std::regex_search(line, m, std::regex("(\\d+/\\d+/\\d+)"))) return "";
    return m[1];
}

class Paths : public PathTest {
protected:
    // "P1 call" / "P2 call" in place of the fakes' ids.
    std::vector<std::string> byParty(std::vector<std::string> const& lines, CrAceC* p1, CrAceC* p2)
    {
        std::vector<std::string> out;
        for (std::string line : lines) {
            const std::string id = line.substr(0, line.find(' '));
            const std::string party = id == std::to_string(p1->id()) ? "P1" : id == std::to_string(p2->id()) ? "P2" : id;
            out.push_back(party + line.substr(id.size()));
        }
        return out;
    }
    CrAceC* phoneWithRtp(CrAcsTypeEnum rtpKind)
    {
        CrAceC* phone = endpoint(CrAcsTypeIpPhone);
        if (rtpKind != CrAcsTypeNone) {
            CrAceC* rtp = endpoint(rtpKind);
            dynamic_cast<CrAceIpPhoneC*>(phone)->setRtpAce(rtp, rtp->getPortRef(), rtp->getBChannel());
        }
        return phone;
    }
};

const std::vector<std::string> undoCalls = {"resetWriteAccess", "resetReadAccess", "disconnectTxTs", "disconnectRxTs",
                                            "disconnectTwoWay"};

TEST_F(Paths, SelectionByTheEndpointsKinds)
{
    const CrAcsTypeEnum none = CrAcsTypeNone, proxy = CrAcsTypeIPMediaProxy, dsp = CrAcsTypeIPMediaSwitch;
    struct {
        CrAcsTypeEnum kind1, rtp1, kind2, rtp2;
        std::type_info const& path;
    } const cases[] = {
        {CrAcsTypeDect, none, CrAcsTypeDect, none, typeid(CrConConnPathH8MH8M4Bit)},
        {CrAcsTypeDect, none, CrAcsTypeAnalogSubscriber, none, typeid(CrConConnPathH8MH8M8Bit)},
        {CrAcsTypeAnalogSubscriber, none, CrAcsTypeDect, none, typeid(CrConConnPathH8MH8M8Bit)},
        {CrAcsTypeIpPhone, none, CrAcsTypeIpPhone, none, typeid(CrConConnPathIpDirect)},
        {CrAcsTypeIpPhone, none, CrAcsTypeIpPhone, proxy, typeid(CrConConnPathMediaProxy)},
        {CrAcsTypeIpPhone, none, CrAcsTypeIpPhone, dsp, typeid(CrConConnPathH8MH8M8Bit)},
        {CrAcsTypeIpPhone, proxy, CrAcsTypeIpPhone, none, typeid(CrConConnPathMediaProxy)},
        {CrAcsTypeIpPhone, proxy, CrAcsTypeIpPhone, dsp, typeid(CrConConnPathMediaProxy)},
        {CrAcsTypeIpPhone, dsp, CrAcsTypeIpPhone, proxy, typeid(CrConConnPathH8MH8M8Bit)},
        {CrAcsTypeIpPhone, dsp, CrAcsTypeIpPhone, none, typeid(CrConConnPathH8MH8M8Bit)},
        {CrAcsTypeIpPhone, proxy, CrAcsTypeAnalogSubscriber, none, typeid(CrConConnPathH8MH8M8Bit)},
        {CrAcsTypeAnalogTrunk, none, CrAcsTypeIpPhone, proxy, typeid(CrConConnPathH8MH8M8Bit)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind1) + "/" + std::to_string(c.rtp1) + " " + std::to_string(c.kind2) + "/" +
                     std::to_string(c.rtp2));
        CrAceC* a = c.kind1 == CrAcsTypeIpPhone ? phoneWithRtp(c.rtp1) : endpoint(c.kind1);
        CrAceC* b = c.kind2 == CrAcsTypeIpPhone ? phoneWithRtp(c.rtp2) : endpoint(c.kind2);
        CrConConnPathC* path = nullptr;
        ASSERT_TRUE(CrConConnPathC::evaluatePath(0x1200, a, b, path));
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(typeid(*path), c.path);
        EXPECT_EQ(path->getMyAcePtr1(), a);
        EXPECT_EQ(path->getMyAcePtr2(), b);
        EXPECT_EQ(path->connectionId(), 0x1200u);
        delete path;
    }
}

TEST_F(Paths, EightBitChannelOfTwoSlotsEachEndReadsWhatTheOtherWrites)
{
    CrAceC* p1 = endpoint(CrAcsTypeAnalogSubscriber);
    CrAceC* p2 = endpoint(CrAcsTypeAnalogTrunk);
    const unsigned before = h8mInUse();
    CrConConnPathH8MH8M8Bit path(0x300, p1, p2);
    CrConErrorC result;
    ASSERT_TRUE(path.allocate(result));
    EXPECT_EQ(h8mInUse(), before + 2);
    EXPECT_TRUE(path.allocate(result)) << "a defined channel is kept";
    EXPECT_EQ(h8mInUse(), before + 2);
    log();
    ASSERT_TRUE(path.connectTwoWay(result, nullptr, 0x300));
    EXPECT_TRUE(path.txActive() && path.rxActive() && path.txConnected() && path.rxConnected());
    const std::vector<std::string> connects = byParty(log({"connectTwoWay"}), p1, p2);
    ASSERT_EQ(connects.size(), 2u);
    EXPECT_EQ(connects[0].substr(0, 2), "P2") << "party 2 first";
    EXPECT_EQ(connects[1].substr(0, 2), "P1");
    const EndS right = endOf(connects[0]);
    const EndS left = endOf(connects[1]);
    EXPECT_NE(left.read, right.read);
    EXPECT_EQ(left.read, right.write);
    EXPECT_EQ(left.write, right.read);
    EXPECT_NE(connects[0].find("end=768 "), std::string::npos) << connects[0];

    path.disconnect(result);
    EXPECT_FALSE(path.txActive() || path.rxActive() || path.txConnected() || path.rxConnected());
    EXPECT_EQ(byParty(names(undoCalls), p1, p2),
              (std::vector<std::string>{"P1 disconnectTwoWay", "P2 disconnectTwoWay", "P2 resetWriteAccess",
                                        "P1 resetReadAccess", "P1 resetWriteAccess", "P2 resetReadAccess"}));
    EXPECT_TRUE(path.deallocate(result));
    EXPECT_EQ(h8mInUse(), before);
    EXPECT_EQ(path.getConnChannel(), nullptr);
}

TEST_F(Paths, DeallocateWithoutAllocateAndDeletingAnAllocatedPath)
{
    CrAceC* p1 = endpoint(CrAcsTypeAnalogSubscriber);
    CrAceC* p2 = endpoint(CrAcsTypeAnalogSubscriber);
    const unsigned before = h8mInUse();
    CrConErrorC result;
    CrConConnPathH8MH8M8Bit never(1, p1, p2);
    EXPECT_TRUE(never.deallocate(result));
    auto* path = new CrConConnPathH8MH8M8Bit(2, p1, p2);
    ASSERT_TRUE(path->allocate(result));
    ASSERT_TRUE(path->connectSend(result, nullptr, 2));
    delete path;
    EXPECT_EQ(h8mInUse(), before) << "the channel's slots went with the path";
}

// Each access and connect call failing in turn: what is given back.
TEST_F(Paths, FailurePointsGiveBackWhatWasTaken)
{
    enum OpEnum { send, receive, twoWay };
    struct {
        OpEnum op;
        int party;  // whose call fails
        char const* call;
        bool allow1Write, allow2Write;
        std::vector<std::string> undone;
        bool txActive, rxActive;
    } const cases[] = {
        {send, 1, "setWriteAccess", true, true, {}, false, false},
        {send, 2, "setReadAccess", true, true, {"P1 resetWriteAccess"}, false, false},
        {send, 1, "connectTxTs", true, true, {"P1 resetWriteAccess", "P2 resetReadAccess"}, false, false},
        {send, 2, "connectRxTs", true, true,
         {"P1 disconnectTxTs", "P1 resetWriteAccess", "P2 resetReadAccess"}, false, false},
        {receive, 2, "setWriteAccess", true, true, {}, false, false},
        {receive, 1, "setReadAccess", true, true, {"P2 resetWriteAccess"}, false, false},
        {receive, 2, "connectTxTs", true, true, {"P2 resetWriteAccess", "P1 resetReadAccess"}, false, false},
        {receive, 1, "connectRxTs", true, true,
         {"P2 disconnectTxTs", "P2 resetWriteAccess", "P1 resetReadAccess"}, false, false},
        {twoWay, 2, "setWriteAccess", true, true, {}, false, false},
        {twoWay, 1, "setReadAccess", true, true, {"P2 resetWriteAccess"}, false, false},
        {twoWay, 2, "setReadAccess", true, true, {"P2 resetWriteAccess", "P1 resetReadAccess"}, false, false},
        {twoWay, 1, "setWriteAccess", true, true,
         {"P2 resetWriteAccess", "P2 resetReadAccess", "P1 resetReadAccess"}, false, false},
        {twoWay, 2, "connectTwoWay", true, true,
         {"P2 resetWriteAccess", "P1 resetReadAccess", "P2 resetReadAccess", "P1 resetWriteAccess"}, false, false},
        {twoWay, 1, "connectTwoWay", true, true,
         {"P2 disconnectTwoWay", "P2 resetWriteAccess", "P1 resetReadAccess", "P2 resetReadAccess",
          "P1 resetWriteAccess"},
         false, false},
        // Only the receive direction allowed: the send direction stays requested.
        {twoWay, 2, "connectTxTs", false, true, {"P1 resetReadAccess", "P2 resetWriteAccess"}, true, false},
        {twoWay, 1, "connectRxTs", false, true,
         {"P2 disconnectTxTs", "P1 resetReadAccess", "P2 resetWriteAccess"}, true, false},
        // Only the send direction allowed: the receive direction stays requested.
        {twoWay, 2, "connectRxTs", true, false, {"P1 resetWriteAccess", "P2 resetReadAccess"}, false, true},
        {twoWay, 1, "connectTxTs", true, false,
         {"P2 disconnectRxTs", "P1 resetWriteAccess", "P2 resetReadAccess"}, false, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " P" + std::to_string(c.party) + " " + c.call);
        FakeAcePortSettingsS s1, s2;
        (c.party == 1 ? s1 : s2).failing = c.call;
        s1.allowWrite = c.allow1Write;
        s2.allowWrite = c.allow2Write;
        CrAceC* p1 = endpoint(CrAcsTypeAnalogSubscriber, s1);
        CrAceC* p2 = endpoint(CrAcsTypeAnalogSubscriber, s2);
        const unsigned before = h8mInUse();
        {
            CrConConnPathH8MH8M8Bit path(0x500, p1, p2);
            CrConErrorC result;
            ASSERT_TRUE(path.allocate(result));
            log();
            bool ok = true;
            if (c.op == send) ok = path.connectSend(result, nullptr, 0x500);
            if (c.op == receive) ok = path.connectReceive(result, nullptr, 0x500);
            if (c.op == twoWay) ok = path.connectTwoWay(result, nullptr, 0x500);
            const std::vector<std::string> lines = log();
            EXPECT_FALSE(ok);
            EXPECT_EQ(result.getError(), CrConErrorC::InternalError) << "the endpoint's error";
            std::vector<std::string> undone;
            std::vector<std::string> partnerTypes;
            bool failedSeen = false;
            for (std::string const& line : byParty(lines, p1, p2)) {
                if (line.find(" failed") != std::string::npos) failedSeen = true;
                const std::string call = line.substr(3, line.find(' ', 3) - 3);
                if (failedSeen && line.find(" failed") == std::string::npos &&
                    std::find(undoCalls.begin(), undoCalls.end(), call) != undoCalls.end())
                    undone.push_back(line.substr(0, 3) + call);
                if (call == "setPartnerType") partnerTypes.push_back(line);
            }
            EXPECT_EQ(undone, c.undone);
            EXPECT_EQ(path.txActive(), c.txActive);
            EXPECT_EQ(path.rxActive(), c.rxActive);
            EXPECT_FALSE(path.txConnected() || path.rxConnected());
            ASSERT_EQ(partnerTypes.size(), 4u);
            EXPECT_EQ(partnerTypes[0], "P1 setPartnerType type=3");
            EXPECT_EQ(partnerTypes[3], "P2 setPartnerType type=0");
            EXPECT_TRUE(path.deallocate(result));
        }
        EXPECT_EQ(h8mInUse(), before);
    }
}

TEST_F(Paths, OwnTransmitSlotMovesBetweenEndpointAndChannel)
{
    FakeAcePortSettingsS own;
    own.ownTransmitSlot = true;
    CrAceC* p1 = endpoint(CrAcsTypeAnalogSubscriber, own);
    CrAceC* p2 = endpoint(CrAcsTypeAnalogSubscriber);
    const unsigned before = h8mInUse();
    CrConConnPathH8MH8M8Bit path(0x600, p1, p2);
    CrConErrorC result;
    log();
    ASSERT_TRUE(path.allocate(result));
    EXPECT_EQ(h8mInUse(), before + 1) << "only the right end gets a new slot";
    const std::vector<std::string> handedOver = log({"handOverOwnWriteTimeslot"});
    ASSERT_EQ(handedOver.size(), 1u);
    const std::string s = slotOf(handedOver[0]);
    ASSERT_TRUE(path.connectSend(result, nullptr, 0x600));
    std::vector<std::string> connects = byParty(log({"connectTxTs", "connectRxTs"}), p1, p2);
    ASSERT_EQ(connects.size(), 2u);
    EXPECT_EQ(endOf(connects[0]).write, s) << "party 1 keeps transmitting on its slot";
    EXPECT_EQ(endOf(connects[1]).read, s);

    ASSERT_TRUE(path.removeAceWriteAccess(p1));
    EXPECT_EQ(byParty(log({"setOwnWriteTimeslot", "disconnectTxTs", "disconnectRxTs"}), p1, p2),
              (std::vector<std::string>{"P1 setOwnWriteTimeslot " + s, "P1 disconnectTxTs"}))
        << "the reader stays connected";
    EXPECT_FALSE(path.txConnected());
    EXPECT_TRUE(path.txActive());

    ASSERT_TRUE(path.restoreAceWriteAccess(p1));
    EXPECT_TRUE(path.txConnected());
    connects = byParty(log({"handOverOwnWriteTimeslot", "connectTxTs", "connectRxTs"}), p1, p2);
    ASSERT_EQ(connects.size(), 3u);
    EXPECT_EQ(connects[0], "P1 handOverOwnWriteTimeslot " + s);
    EXPECT_EQ(endOf(connects[1]).write, s);
    EXPECT_EQ(endOf(connects[2]).read, s);

    path.disconnect(result);
    EXPECT_EQ(log({"setOwnWriteTimeslot"}).size(), 1u) << "the slot went back to party 1";
    ASSERT_TRUE(path.deallocate(result));
    EXPECT_EQ(h8mInUse(), before);
}

TEST_F(Paths, BothPartiesWithOwnSlotsTakeNoNewOne)
{
    FakeAcePortSettingsS own;
    own.ownTransmitSlot = true;
    CrAceC* p1 = endpoint(CrAcsTypeAnalogSubscriber, own);
    CrAceC* p2 = endpoint(CrAcsTypeAnalogSubscriber, own);
    const unsigned before = h8mInUse();
    CrConConnPathH8MH8M8Bit path(0x610, p1, p2);
    CrConErrorC result;
    log();
    ASSERT_TRUE(path.allocate(result));
    EXPECT_EQ(h8mInUse(), before);
    const std::vector<std::string> handed = byParty(log({"handOverOwnWriteTimeslot"}), p1, p2);
    ASSERT_EQ(handed.size(), 2u);
    ASSERT_TRUE(path.connectTwoWay(result, nullptr, 0x610));
    const std::vector<std::string> connects = byParty(log({"connectTwoWay"}), p1, p2);
    ASSERT_EQ(connects.size(), 2u);
    EXPECT_EQ(endOf(connects[1]).write, slotOf(handed[0]));
    EXPECT_EQ(endOf(connects[0]).write, slotOf(handed[1]));
    path.disconnect(result);
    EXPECT_EQ(log({"setOwnWriteTimeslot"}).size(), 2u);
    path.deallocate(result);
}

TEST_F(Paths, ADirectionNotAllowedStaysRequestedUntilARestore)
{
    FakeAcePortSettingsS noRead;
    noRead.allowRead = false;
    CrAceC* p1 = endpoint(CrAcsTypeAnalogSubscriber);
    CrAceC* p2 = endpoint(CrAcsTypeAnalogSubscriber, noRead);
    CrConConnPathH8MH8M8Bit path(0x700, p1, p2);
    CrConErrorC result;
    ASSERT_TRUE(path.allocate(result));
    log();
    ASSERT_TRUE(path.connectSend(result, nullptr, 0x700));
    EXPECT_TRUE(path.txActive());
    EXPECT_FALSE(path.txConnected());
    EXPECT_TRUE(log({"connectTxTs", "connectRxTs"}).empty());

    fakeace__allow(p2, true, true);
    ASSERT_TRUE(path.restoreAceReadAccess(p2));
    EXPECT_TRUE(path.txConnected());
    EXPECT_EQ(byParty(names({"connectTxTs", "connectRxTs"}), p1, p2),
              (std::vector<std::string>{"P1 connectTxTs", "P2 connectRxTs"}));
    path.disconnect(result);
    path.deallocate(result);
}

TEST_F(Paths, RemovingReadAccessDisconnectsTheWholeDirection)
{
    CrAceC* p1 = endpoint(CrAcsTypeAnalogSubscriber);
    CrAceC* p2 = endpoint(CrAcsTypeAnalogSubscriber);
    CrConConnPathH8MH8M8Bit path(0x710, p1, p2);
    CrConErrorC result;
    ASSERT_TRUE(path.allocate(result));
    ASSERT_TRUE(path.connectTwoWay(result, nullptr, 0x710));
    log();
    struct {
        CrAceC* asker;
        std::vector<std::string> calls;
        bool txConnected, rxConnected;
    } const cases[] = {
        {p1, {"P1 disconnectRxTs", "P2 disconnectTxTs"}, true, false},
        {p2, {"P1 disconnectTxTs", "P2 disconnectRxTs"}, false, false},
    };
    for (auto const& c : cases) {
        ASSERT_TRUE(path.removeAceReadAccess(c.asker));
        EXPECT_EQ(byParty(names(undoCalls), p1, p2), c.calls);
        EXPECT_EQ(path.txConnected(), c.txConnected);
        EXPECT_EQ(path.rxConnected(), c.rxConnected);
    }
    EXPECT_TRUE(path.txActive() && path.rxActive()) << "the accesses stay";
    path.disconnect(result);
    path.deallocate(result);
}

TEST_F(Paths, FourBitDectPathUsesOneAdpcmSlotAndSendsNoDtmf)
{
    CrAceC* p1 = endpoint(CrAcsTypeDect);
    CrAceC* p2 = endpoint(CrAcsTypeDect);
    const unsigned before = h8mInUse();
    CrConConnPathC* path = nullptr;
    ASSERT_TRUE(CrConConnPathC::evaluatePath(0x800, p1, p2, path));
    CrConErrorC result;
    ASSERT_TRUE(path->allocate(result));
    EXPECT_EQ(h8mInUse(), before + 1);
    log();
    ASSERT_TRUE(path->connectTwoWay(result, nullptr, 0x800));
    const std::vector<std::string> connects = byParty(log({"connectTwoWay"}), p1, p2);
    ASSERT_EQ(connects.size(), 2u);
    const EndS left = endOf(connects[1]);
    EXPECT_EQ(left.read.substr(0, left.read.rfind('/')), left.write.substr(0, left.write.rfind('/')))
        << "both halves of one slot";
    EXPECT_EQ(left.read.back(), '1');
    EXPECT_EQ(left.write.back(), '2');
    CrConDtmfEnum done{};
    EXPECT_TRUE(path->startDtmfSign(result, done, crDspToneEnum(5), p1));
    EXPECT_EQ(done, CrConDtmfDone);
    done = CrConDtmfEnum(0);
    EXPECT_TRUE(path->stopDtmfSign(result, done, p1));
    EXPECT_EQ(done, CrConDtmfDone);
    EXPECT_TRUE(log({"startDtmfSignToTx", "stopDtmfSignToTx"}).empty());
    path->disconnect(result);
    delete path;
    EXPECT_EQ(h8mInUse(), before);
}

TEST_F(Paths, EightBitDtmfGoesOutOfTheSendersTransmitSide)
{
    CrAceC* p1 = endpoint(CrAcsTypeAnalogSubscriber);
    CrAceC* p2 = endpoint(CrAcsTypeAnalogSubscriber);
    CrConConnPathH8MH8M8Bit path(0x810, p1, p2);
    CrConErrorC result;
    CrConDtmfEnum done{};
    log();
    EXPECT_TRUE(path.startDtmfSign(result, done, crDspToneEnum(14), p2));
    EXPECT_TRUE(path.stopDtmfSign(result, done, p2));
    EXPECT_EQ(byParty(log({"startDtmfSignToTx", "stopDtmfSignToTx"}), p1, p2),
              (std::vector<std::string>{"P2 startDtmfSignToTx sign=14", "P2 stopDtmfSignToTx"}));
}

TEST_F(Paths, IpDirectTakesNoSlotAndPassesTheUndefinedEnd)
{
    CrAceC* p1 = endpoint(CrAcsTypeIpPhone);
    CrAceC* p2 = endpoint(CrAcsTypeIpPhone);
    const unsigned before = h8mInUse();
    CrConConnPathC* path = nullptr;
    ASSERT_TRUE(CrConConnPathC::evaluatePath(0x900, p1, p2, path));
    CrConErrorC result;
    ASSERT_TRUE(path->allocate(result));
    EXPECT_EQ(h8mInUse(), before);
    log();
    ASSERT_TRUE(path->removeAceWriteAccess(p1));
    EXPECT_TRUE(log().empty()) << "a direction not connected is left alone";
    ASSERT_TRUE(path->connectSend(result, nullptr, 0x900));
    const std::vector<std::string> connects = log({"connectTxTs", "connectRxTs"});
    ASSERT_EQ(connects.size(), 2u);
    for (std::string const& line : connects)
        EXPECT_NE(line.find("end=0 rd=255/255/0 wr=255/255/0"), std::string::npos) << line;
    ASSERT_TRUE(path->removeAceWriteAccess(p1));
    EXPECT_EQ(byParty(names(undoCalls), p1, p2), std::vector<std::string>{"P1 disconnectTxTs"});
    ASSERT_TRUE(path->restoreAceWriteAccess(p1));
    EXPECT_EQ(byParty(names({"connectTxTs", "connectRxTs"}), p1, p2), std::vector<std::string>{"P1 connectTxTs"})
        << "only the writer's side";
    path->disconnect(result);
    EXPECT_TRUE(path->deallocate(result));
    delete path;
}

// A party whose endpoint is gone, or refused to register the path's
// pointer, stops every operation of every path kind.
TEST_F(Paths, MissingPartyStopsEveryPathKind)
{
    for (CrAcsTypeEnum rtp : {CrAcsTypeNone, CrAcsTypeIPMediaProxy, CrAcsTypeIPMediaSwitch}) {
        SCOPED_TRACE(rtp);
        CrAceC* p1 = phoneWithRtp(rtp);
        CrAceC* p2 = endpoint(CrAcsTypeIpPhone);
        CrConConnPathC* path = nullptr;
        ASSERT_TRUE(CrConConnPathC::evaluatePath(0xA00, p1, p2, path));
        destroy(p1);
        EXPECT_EQ(path->getMyAcePtr1(), nullptr);
        log();
        CrConErrorC result;
        if (rtp == CrAcsTypeIPMediaSwitch) {
            EXPECT_FALSE(path->allocate(result));
        }
        EXPECT_FALSE(path->connectSend(result, nullptr, 0xA00));
        EXPECT_FALSE(path->connectReceive(result, nullptr, 0xA00));
        EXPECT_FALSE(path->connectTwoWay(result, nullptr, 0xA00));
        EXPECT_FALSE(path->removeAceWriteAccess(p2));
        EXPECT_FALSE(path->restoreAceReadAccess(p2));
        path->disconnect(result);
        const std::vector<std::string> calls = names();
        for (char const* call : {"setWriteAccess", "setReadAccess", "connectTxTs", "connectRxTs", "connectTwoWay"})
            EXPECT_EQ(std::count(calls.begin(), calls.end(), std::to_string(p2->id()) + " " + call), 0) << call;
        EXPECT_EQ(calls, std::vector<std::string>{std::to_string(p2->id()) + " disconnectTwoWay"})
            << "only the party that is there";
        EXPECT_TRUE(path->deallocate(result));
        delete path;
    }
    EXPECT_TRUE(mediaProxy_->received().empty());

    CrAceC* shared = endpoint(CrAcsTypeAnalogSubscriber);
    CrAceC* other = endpoint(CrAcsTypeAnalogSubscriber);
    std::vector<std::unique_ptr<CrConConnPathH8MH8M8Bit>> registered;
    for (int i = 0; i < 3; ++i) registered.emplace_back(new CrConConnPathH8MH8M8Bit(0xB00 + i, shared, other));
    CrConConnPathH8MH8M8Bit refused(0xB10, shared, endpoint(CrAcsTypeAnalogSubscriber));
    EXPECT_EQ(refused.getMyAcePtr1(), nullptr) << "a fourth pointer is refused by the endpoint";
    CrConErrorC result;
    EXPECT_FALSE(refused.allocate(result));
    registered.clear();
    destroy(shared);
}

TEST_F(Paths, PathRecordsAndGuardTextsOnlyWhileConnectionTracingIsOn)
{
    CrAceC* dect1 = endpoint(CrAcsTypeDect);
    CrAceC* dect2 = endpoint(CrAcsTypeDect);
    CrAceC* analog = endpoint(CrAcsTypeAnalogSubscriber);
    CrConErrorC result;
    for (bool tracing : {false, true}) {
        crConConnectionTracingEnabled = tracing;
        CrConConnPathH8MH8M4Bit fourBit(0x3100, dect1, dect2);
        CrConConnPathH8MH8M8Bit eightBit(0x3101, analog, dect1);
        ASSERT_TRUE(fourBit.allocate(result));
        ASSERT_TRUE(eightBit.allocate(result));
        CrConConnPathH8MH8M8Bit guarded(0x3102, nullptr, analog);
        EXPECT_FALSE(guarded.allocate(result));
    }
    crConConnectionTracingEnabled = false;
    ASSERT_TRUE(monitor_->waitFor(3));
    settle();
    const std::vector<OselBytes> records = traceRecords(0x6E04);
    ASSERT_EQ(records.size(), 2u);
    struct {
        uint32_t kind, connId;
        uint16_t obj1, obj2;
    } const expected[] = {{4, 0x3100, dect1->id(), dect2->id()}, {3, 0x3101, analog->id(), dect1->id()}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(oseltest__field<uint32_t>(records[i], 28), expected[i].kind);
        EXPECT_EQ(oseltest__field<uint32_t>(records[i], 32), expected[i].connId);
        EXPECT_EQ(oseltest__field<uint16_t>(records[i], 36), expected[i].obj1);
        EXPECT_EQ(oseltest__field<uint16_t>(records[i], 38), expected[i].obj2);
    }
    // The failed allocate and the destructor's release.
    const std::vector<OselBytes> errors = traceRecords(0x6E05);
    ASSERT_EQ(errors.size(), 2u);
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(oseltest__field<uint32_t>(errors[i], 36), 0x3102u);
        EXPECT_TRUE(std::regex_match(traceTexts(0x6E05)[i],
                                     std::regex("crconconnpathc\\(\\d+\\) checkIfNullAce1and1and2\\(\\) returned "
                                                "true while myAceP1 == NULL")))
            << traceTexts(0x6E05)[i];
    }
}

}  // namespace
