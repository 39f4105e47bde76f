// Endpoints built for real in the test's thread against a private kernel
// server: the system manager answers the port's number and interface type,
// the port driver and the switching device are played from one port table,
// so every hardware call and every cross-connect can be read back.

#include "support/tdmFixture.h"

#include "CrAceHooks.h"
#include "CrAceIsdnC.h"
#include "CrAceVx3C.h"
#include "CrConChannelEndC.h"
#include "CrConH2MTimeSlotAdminC.h"
#include "CrSwiEndpointHooks.h"
#include "porttablepeer.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace ace_test {

const uint64_t switchingDevice = 0x7000;

enum PortE : uint16_t {
    isdnPort = 10,
    vx3Port = 11,
    noHardwarePort = 12,
    playerPort = 13,
    noDevicePort = 14,
    highSlotPort = 15,
    plainPort = 16,
    movablePort = 17,
    fixedHighwayPort = 18,
    modemInterfacePort = 19,
};

struct LogicalCaseS {
    unsigned char h2mHighway, h2mSlot, highway, slot;
};
// One channel of the plain port each.
const std::vector<LogicalCaseS> logicalCases = {{0, 5, 3, 5},  {1, 0, 3, 32}, {3, 31, 3, 127}, {4, 0, 3, 30},
                                                {4, 3, 3, 63}, {4, 5, 3, 95}, {4, 6, 255, 255}, {5, 0, 255, 255}};

std::vector<PortTablePortS> boardPorts()
{
    PortTablePortS isdn{isdnPort, 5, 3, 14, 0x5000, switchingDevice, 0, {}};
    isdn.channels[1] = {1, 4, 2, 17};
    PortTablePortS vx3{vx3Port, 6, 12, 4, 0x6000, switchingDevice, 0, {}};
    vx3.channels[0] = {0, 9, 2, 18};
    PortTablePortS none{noHardwarePort, 0xFFFF, 3, 14, 0, 0, 0, {}};
    PortTablePortS player{playerPort, 7, 13, 14, 0x7100, switchingDevice, 0, {}};
    player.channels[1] = {1, 5, 2, 19};
    PortTablePortS modemInterface{modemInterfacePort, 13, 26, 14, 0xD000, switchingDevice, 0, {}};
    modemInterface.channels[1] = {1, 6, 2, 24};
    PortTablePortS noDevice{noDevicePort, 8, 3, 14, 0, 0, 0, {}};
    PortTablePortS highSlot{highSlotPort, 9, 3, 14, 0x9000, 0, 0, {}};
    highSlot.channels[1] = {3, 30, 2, 20};
    PortTablePortS plain{plainPort, 10, 3, 14, 0xA000, 0, 0, {}};
    for (unsigned channel = 0; channel < logicalCases.size(); ++channel)
        plain.channels[channel] = {logicalCases[channel].h2mHighway, logicalCases[channel].h2mSlot, 2,
                                   static_cast<uint8_t>(20 + channel)};
    PortTablePortS movable{movablePort, 11, 12, 4, 0xB000, 0, 0, {}};
    movable.channels[0] = {2, 255, 2, 21};
    movable.channels[1] = {255, 255, 2, 22};
    PortTablePortS fixedHighway{fixedHighwayPort, 12, 12, 14, 0xC000, 0, 0, {}};
    fixedHighway.channels[0] = {2, 255, 2, 23};
    return {isdn, vx3, none, player, noDevice, highSlot, plain, movable, fixedHighway, modemInterface};
}

// What the endpoint asked its path to do.
std::vector<std::string> pathLog;

class Ace : public TdmTest {
protected:
    Ace() : peer_(boardPorts())
    {
        for (const PortTablePortS& port : boardPorts())
            exchangeConfig_.ports[port.portRef] = {port.interfaceType, 0, port.absolute};
        exchangeRules_.push_back({"hdCmpMainProc", peer_.portRules()});
    }

    void SetUp() override
    {
        TdmTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(peer_.startSwitching());
        pathLog.clear();
        CrAceHooksS hooks = crace__hooks();
        hooks.removeAceWriteAccess = [](CrConConnPathC*, CrAceC*) { return record("remove write"); };
        hooks.removeAceReadAccess = [](CrConConnPathC*, CrAceC*) { return record("remove read"); };
        hooks.restoreAceWriteAccess = [](CrConConnPathC*, CrAceC*) { return record("restore write"); };
        hooks.restoreAceReadAccess = [](CrConConnPathC*, CrAceC*) { return record("restore read"); };
        crace__installHooks(hooks);
    }

    static bool record(std::string const& what)
    {
        pathLog.push_back(what);
        return true;
    }

    PortTablePeerC peer_;
    // Stands for the connection path; the endpoint only hands it back.
    CrConConnPathC* const path_ = reinterpret_cast<CrConConnPathC*>(&pathLog);
};

struct ConstructionS {
    char const* what;
    uint16_t port;
    unsigned channel;
    std::vector<unsigned> construction;  // port methods
    unsigned char h2mHighway, h2mSlot, logicalHighway, logicalSlot;
    CrAcsTypeEnum type;
    std::vector<unsigned> destruction;
};

TEST_F(Ace, AnIsdnChannelTakesItsPortFromTheDriverAndGivesItBack)
{
    const std::vector<ConstructionS> cases = {
        {"ISDN channel", isdnPort, 1, {9, 17, 18, 21, 22, 23, 9, 18}, 1, 4, 2, 17, CrAcsTypeEnum(6), {18, 24}},
        {"no absolute number", noHardwarePort, 1, {}, 255, 255, 255, 255, CrAcsTypeNone, {}},
        {"number without device", noDevicePort, 1, {9, 9}, 255, 255, 255, 255, CrAcsTypeNone, {}},
        {"audio player interface", playerPort, 1, {9, 17, 18, 9}, 255, 255, 255, 255, CrAcsTypeEnum(6), {18}},
        {"analog modem interface", modemInterfacePort, 1, {9, 17, 18, 9}, 255, 255, 255, 255, CrAcsTypeEnum(6), {18}},
        {"H2M slot 30 keeps the type unread", highSlotPort, 1, {9, 17, 18, 21, 22, 23, 9}, 3, 30, 2, 20,
         CrAcsTypeEnum(6), {24}},
    };
    for (const ConstructionS& c : cases) {
        const size_t before = peer_.portCalls().size();
        auto ace = std::make_unique<CrAceIsdnC>(SmPortReferenceC(c.port), c.channel, SmCountryEnum());
        std::vector<unsigned> methods = peer_.portMethods();
        EXPECT_EQ(std::vector<unsigned>(methods.begin() + long(before), methods.end()), c.construction) << c.what;
        unsigned char highway = 0, slot = 0;
        EXPECT_EQ(ace->getH2MHighwayTimeslot(highway, slot), 1) << c.what;
        EXPECT_EQ(std::make_pair(highway, slot), std::make_pair(c.h2mHighway, c.h2mSlot)) << c.what;
        ace->getLogicalHwTs(highway, slot);
        EXPECT_EQ(std::make_pair(highway, slot), std::make_pair(c.logicalHighway, c.logicalSlot)) << c.what;
        EXPECT_EQ(ace->getAcsType(), c.type) << c.what;
        EXPECT_TRUE(ace->isH2MTsFixed()) << c.what;
        const size_t built = peer_.portCalls().size();
        ace.reset();
        methods = peer_.portMethods();
        EXPECT_EQ(std::vector<unsigned>(methods.begin() + long(built), methods.end()), c.destruction) << c.what;
    }
    const std::vector<PortTablePeerC::CallS> calls = peer_.portCalls();
    EXPECT_EQ(calls.at(5).a1, 0x5000u) << "connected two way on the port's own device";
    EXPECT_EQ(calls.at(5).a2, 1u);
    EXPECT_EQ(calls.at(5).a3, 1u);
    EXPECT_EQ(calls.at(5).a4, 4u);
    EXPECT_TRUE(exchange_->waitForReport(20215, 5));
    EXPECT_EQ(exchange_->reportsOf(20215).size(), 5u) << "every port without an ISDN port type is reported";
}

TEST_F(Ace, TheLogicalH2MSlotOfEachHighway)
{
    for (unsigned channel = 0; channel < logicalCases.size(); ++channel) {
        const LogicalCaseS& c = logicalCases[channel];
        CrAceVx3C ace(SmPortReferenceC(plainPort), channel, SmCountryEnum(), false, false);
        unsigned char highway = 0, slot = 0;
        ace.getLogicalH2MTs(highway, slot);
        EXPECT_EQ(std::make_pair(highway, slot), std::make_pair(c.highway, c.slot))
            << "H2M " << int(c.h2mHighway) << "." << int(c.h2mSlot);
    }
}

TEST_F(Ace, APortWithoutH2MSlotTakesOneAndGivesItBack)
{
    crswi__installEndpointHooks();
    CrConH2MTimeSlotAdminC& admin = *CrConH2MTimeSlotAdminC::getInstance();
    struct CaseS {
        char const* what;
        uint16_t port;
        unsigned channel;
        bool highwayFull;
        unsigned char highway, slot;
    };
    const std::vector<CaseS> cases = {
        {"on the port's highway", movablePort, 0, false, 2, 0},
        {"on any highway", movablePort, 1, false, 0, 0},
        {"a Vx3 port moves off a full highway", movablePort, 0, true, 0, 0},
        {"another port stays without slot", fixedHighwayPort, 0, true, 2, 255},
    };
    for (const CaseS& c : cases) {
        for (unsigned char slot = 0; c.highwayFull && slot < 32; ++slot) admin.requestTimeslot(2, slot, false);
        const size_t before = peer_.portCalls().size();
        auto ace = std::make_unique<CrAceVx3C>(SmPortReferenceC(c.port), c.channel, SmCountryEnum(), false, false);
        unsigned char highway = 0, slot = 0;
        ace->getH2MHighwayTimeslot(highway, slot);
        EXPECT_EQ(std::make_pair(highway, slot), std::make_pair(c.highway, c.slot)) << c.what;
        EXPECT_FALSE(ace->isH2MTsFixed()) << c.what;
        const std::vector<unsigned> methods = peer_.portMethods();
        const bool connected = std::find(methods.begin() + long(before), methods.end(), 23u) != methods.end();
        EXPECT_EQ(connected, slot != 255) << c.what;
        ace.reset();
        if (slot != 255) {
            EXPECT_TRUE(admin.requestTimeslot(highway, slot, false)) << c.what << ": freed at the end";
            admin.free(highway, slot);
        }
        for (unsigned char taken = 0; c.highwayFull && taken < 32; ++taken) admin.free(2, taken);
    }
}

TEST_F(Ace, AFourthPointerIsNotStoredAndEveryStoredOneIsClearedAtTheEnd)
{
    auto owned = std::make_unique<CrAceVx3C>(SmPortReferenceC(noHardwarePort), 0, SmCountryEnum(), false, false);
    CrAceC* ace = owned.get();
    CrAceC* first = nullptr;
    CrAceC* second = nullptr;
    CrAceC* third = nullptr;
    CrAceC* fourth = nullptr;
    ace->classCrAceCstore(&first, ace);
    ace->classCrAceCstore(&second, ace);
    ace->classCrAceCstore(&third, ace);
    ace->classCrAceCstore(&fourth, ace);
    EXPECT_EQ(first, ace);
    EXPECT_EQ(third, ace);
    EXPECT_EQ(fourth, nullptr) << "can't store";

    ace->classCrAceCstore(&second, nullptr);
    EXPECT_EQ(second, nullptr);
    ace->classCrAceCstore(&fourth, ace);
    EXPECT_EQ(fourth, ace) << "the freed entry takes it";
    // Stored again through the same variable: still registered.
    ace->classCrAceCstore(&first, ace);
    EXPECT_EQ(first, ace);
    ace->classCrAceCstore(&second, nullptr);  // not registered: nothing changes

    owned.reset();
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_EQ(fourth, nullptr);
}

struct StepS {
    char const* op;
    bool result;
    unsigned state;
    std::string hears, sends;  // what the port's logical slot is switched to
};

TEST_F(Ace, TheConnectionStateFollowsEachSideAndSwitchesThePort)
{
    CrAceIsdnC ace(SmPortReferenceC(isdnPort), 1, SmCountryEnum());
    CrConErrorC result;
    bool connectNow = false;
    ASSERT_TRUE(ace.setReadAccess(result, 7, path_, connectNow));
    EXPECT_TRUE(connectNow);
    ASSERT_TRUE(ace.setWriteAccess(result, 7, path_, connectNow));
    EXPECT_TRUE(connectNow);
    const CrConChannelEndC end(7, CrConTimeSlotC(1, 40), CrConTimeSlotC(1, 41));
    const std::vector<StepS> steps = {
        {"rx", true, 2, "1/40", ""},       {"rx", true, 2, "1/40", ""},        {"tx", true, 1, "1/40", "1/41"},
        {"tx", true, 1, "1/40", "1/41"},   {"-tx", true, 2, "1/40", ""},       {"-tx", true, 2, "1/40", ""},
        {"-rx", true, 0, "", ""},          {"-rx", true, 0, "", ""},           {"tx", true, 3, "", "1/41"},
        {"rx", true, 1, "1/40", "1/41"},   {"-rx", true, 3, "", "1/41"},       {"-tx", true, 0, "", ""},
        {"two", true, 1, "1/40", "1/41"},  {"-two", true, 0, "", ""},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const StepS& s = steps[i];
        const std::string op = s.op;
        bool done = false;
        if (op == "rx") done = ace.connectRxTs(result, end);
        if (op == "tx") done = ace.connectTxTs(result, end);
        if (op == "two") done = ace.connectTwoWay(result, end);
        if (op == "-rx") done = ace.disconnectRxTs(result);
        if (op == "-tx") done = ace.disconnectTxTs(result);
        if (op == "-two") done = ace.disconnectTwoWay(result);
        EXPECT_EQ(done, s.result) << "step " << i << " " << op;
        EXPECT_EQ(ace.connState(), s.state) << "step " << i << " " << op;
        EXPECT_EQ(peer_.connected(switchingDevice, 2, 17, 0), s.hears) << "step " << i << " " << op;
        EXPECT_EQ(peer_.connected(switchingDevice, 2, 17, 1), s.sends) << "step " << i << " " << op;
    }
    EXPECT_EQ(result.getError(), CrConErrorC().getError()) << "no step failed";
    ace.setConnState(7);
    EXPECT_FALSE(ace.connectTxTs(result, end)) << "unknown state";
    EXPECT_EQ(ace.connState(), 7u);
    ace.setConnState(0);
    ace.resetReadAccess(result, 7);
    ace.resetWriteAccess(result, 7);
}

TEST_F(Ace, ASecondConnectionIsRefusedAndAFailedSwitchLeavesTheErrorCode)
{
    CrAceIsdnC ace(SmPortReferenceC(isdnPort), 1, SmCountryEnum());
    CrConErrorC result;
    bool connectNow = false;
    ASSERT_TRUE(ace.setWriteAccess(result, 7, path_, connectNow));
    EXPECT_FALSE(ace.setWriteAccess(result, 8, path_, connectNow));
    EXPECT_EQ(result.getError(), CrConErrorC::InternalError);
    EXPECT_EQ(result.getConnId(), 8u);
    ASSERT_TRUE(exchange_->waitForReport(20211));
    const ExchangeSimC::ReportS report = exchange_->reportsOf(20211).at(0);
    EXPECT_EQ(report.severity, 'E');
    EXPECT_EQ(std::vector<uint32_t>({report.p1, report.p2, report.p3}), std::vector<uint32_t>({7, 8, isdnPort}));

    CrConErrorC failed;
    peer_.refuseOneWay(true);
    EXPECT_FALSE(ace.connectTxTs(failed, CrConChannelEndC(7, CrConTimeSlotC(1, 40), CrConTimeSlotC(1, 41))));
    EXPECT_EQ(failed.getError(), CrConErrorC().getError()) << "the device's refusal sets no error code";
    EXPECT_EQ(failed.getConnId(), 7u);
    EXPECT_EQ(ace.connState(), 0u) << "state restored";
    peer_.refuseOneWay(false);
    ace.resetWriteAccess(result, 7);
}

TEST_F(Ace, ForbidsNestAndMuteWithholdsTheWriteSide)
{
    CrAceIsdnC ace(SmPortReferenceC(isdnPort), 1, SmCountryEnum());
    CrConErrorC result;
    bool connectNow = false;
    ASSERT_TRUE(ace.setWriteAccess(result, 7, path_, connectNow));
    ace.forbidTxConnectionAccess();
    ace.forbidTxConnectionAccess();
    ace.allowTxConnectionAccess();
    EXPECT_EQ(pathLog, std::vector<std::string>({"remove write"})) << "one allow of two restores nothing";
    ace.allowTxConnectionAccess();
    ace.allowTxConnectionAccess();
    EXPECT_EQ(pathLog, std::vector<std::string>({"remove write", "restore write"}));

    ASSERT_TRUE(ace.startMute(result));
    EXPECT_TRUE(ace.isMuteActive());
    ace.resetWriteAccess(result, 7);
    ASSERT_TRUE(ace.setWriteAccess(result, 9, path_, connectNow));
    EXPECT_FALSE(connectNow) << "muted";
    CrConErrorC again;
    EXPECT_FALSE(ace.startMute(again));
    EXPECT_EQ(again.getError(), CrConErrorC::WrongState);
    EXPECT_TRUE(exchange_->waitForReport(20200));
    EXPECT_TRUE(ace.stopMute(result));
    EXPECT_TRUE(ace.stopMute(result)) << "not muted: still true";
    EXPECT_EQ(pathLog.back(), "restore write");
    ace.resetWriteAccess(result, 9);
}

TEST_F(Ace, WithoutAConnectionPathTheSwitchingSideAnswersFalseAndTheEndpointGoesOn)
{
    crswi__installEndpointHooks();
    CrAceIsdnC ace(SmPortReferenceC(isdnPort), 1, SmCountryEnum());
    CrAceHooksS const& hooks = crace__hooks();
    CrConErrorC result;
    CrConDtmfEnum outcome{};
    CrConTimeSlotC slot(1, 40);
    unsigned char highway = 0, timeslot = 0;
    const std::vector<std::pair<char const*, std::function<bool()>>> calls = {
        {"remove write", [&] { return hooks.removeAceWriteAccess(nullptr, &ace); }},
        {"remove read", [&] { return hooks.removeAceReadAccess(nullptr, &ace); }},
        {"restore read", [&] { return hooks.restoreAceReadAccess(nullptr, &ace); }},
        {"restore write", [&] { return hooks.restoreAceWriteAccess(nullptr, &ace); }},
        {"receive slot", [&] { return hooks.setRxTs(nullptr, &ace, slot); }},
        {"sign start", [&] { return hooks.startDtmfSign(nullptr, result, outcome, crDspToneEnum(1), &ace); }},
        {"sign stop", [&] { return hooks.stopDtmfSign(nullptr, result, outcome, &ace); }},
        {"peer's H2M slot", [&] { return hooks.getPeerH2MHwTs(nullptr, &ace, highway, timeslot); }},
        {"endpoint's sign", [&] { return ace.startDtmfSign(result, outcome, crDspToneEnum(1)); }},
        {"endpoint's sign stop", [&] { return ace.stopDtmfSign(result, outcome); }},
        {"endpoint's receive slot", [&] { return ace.setRxTs(slot); }},
    };
    for (const auto& call : calls) EXPECT_FALSE(call.second()) << call.first;

    // Both sides held by a connection that gave no path: what would have
    // asked the path goes on without it.
    bool connectNow = false;
    ASSERT_TRUE(ace.setWriteAccess(result, 7, nullptr, connectNow));
    ASSERT_TRUE(ace.setReadAccess(result, 7, nullptr, connectNow));
    EXPECT_TRUE(ace.startMute(result));
    EXPECT_TRUE(ace.isMuteActive());
    EXPECT_TRUE(ace.stopMute(result));
    EXPECT_FALSE(ace.isMuteActive());
    ace.forbidTxConnectionAccess();
    ace.forbidRxConnectionAccess();
    ace.allowTxConnectionAccess();
    ace.allowRxConnectionAccess();
    EXPECT_EQ(result.getError(), CrConErrorC().getError());
    ace.resetReadAccess(result, 7);
    ace.resetWriteAccess(result, 7);
}

TEST_F(Ace, AToneOnTheReceiveSideIsSwitchedFromTheToneSlotAndTheOwnSlotIsHandedOver)
{
    CrAceVx3C ace(SmPortReferenceC(vx3Port), 0, SmCountryEnum(), false, false);
    CrConErrorC result;
    ASSERT_TRUE(ace.connectTone(result, CrConTimeSlotC(0, 9), crDspAttenuationEnum(3)));
    EXPECT_EQ(peer_.connected(switchingDevice, 2, 18, 0), "0/9");
    EXPECT_TRUE(ace.getToneConnected());
    ASSERT_TRUE(ace.changeTone(result, CrConTimeSlotC(0, 3), crDspAttenuationEnum(3)));
    EXPECT_EQ(peer_.connected(switchingDevice, 2, 18, 0), "0/3");
    ASSERT_TRUE(ace.disconnectTone(result));
    EXPECT_EQ(peer_.connected(switchingDevice, 2, 18, 0), "");
    EXPECT_FALSE(ace.getToneConnected());
    EXPECT_TRUE(ace.disconnectTone(result)) << "nothing connected";

    CrConTimeSlotC slot;
    EXPECT_FALSE(ace.handOverOwnWriteTimeslot(slot));
    EXPECT_FALSE(slot.isDefined());
    EXPECT_TRUE(ace.setOwnWriteTimeslot(CrConTimeSlotC(2, 60)));
    EXPECT_FALSE(ace.setOwnWriteTimeslot(CrConTimeSlotC(2, 61)));
    ASSERT_TRUE(ace.handOverOwnWriteTimeslot(slot));
    EXPECT_EQ(slot.highway(), 2);
    EXPECT_EQ(slot.slot(), 60);
    EXPECT_FALSE(ace.handOverOwnWriteTimeslot(slot)) << "handed over once";
}

}  // namespace
