// Connection managers in one node and their commands to another (the
// fixture's comment tells who plays what).

#include "CrConMgrContextC.h"
#include "CrConMgrStateClosedC.h"
#include "CrConMgrStateHoldC.h"
#include "CrConMgrStateIntrusionC.h"
#include "CrConMgrStateMachineC.h"
#include "CrConMgrStateOneWayC.h"
#include "CrConMgrStateTwoWayC.h"

#include "CrSwiSwiObjC.h"
#include "HeapStr.h"

#include "support/conMgrFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace conmgr_test {

using namespace conMgrTest;

TEST_F(ConMgrTest, PartIdsTakeTheFirstFreeOfTheConnectionsRange)
{
  CrConMgrContextC context(0x100);
  unsigned id = 0x100;
  ASSERT_NE(context.createIntranodeCon(id), nullptr);
  EXPECT_EQ(id, 0x101u);
  id = 0x100;
  context.createIntranodeCon(id);
  id = 0x100;
  context.createIntranodeCon(id);
  ASSERT_EQ(id, 0x103u);
  context.deleteIntranodeCon(0x102);
  id = 0x100;
  ASSERT_NE(context.createIntranodeCon(id), nullptr);
  EXPECT_EQ(id, 0x102u) << "the gap is taken first";

  for (unsigned taken = 3; taken < 254; ++taken) {
    id = 0x100;
    ASSERT_NE(context.createIntranodeCon(id), nullptr);
  }
  EXPECT_EQ(id, 0x1FEu) << "the last of the range";
  id = 0x100;
  EXPECT_EQ(context.createIntranodeCon(id), nullptr);
  EXPECT_EQ(id, 0x100u) << "unchanged when all are taken";
  EXPECT_EQ(context.getNumOfConns(), 254u);
}

TEST_F(ConMgrTest, NodesCountTheirObjectsAndStayWhenTheCountReachesZero)
{
  CrConMgrContextC context(0x200);
  CrConErrorC result;
  CrSwiSwiObjC& a = object(10, 1);
  CrSwiSwiObjC& b = object(20, 2);
  ASSERT_TRUE(context.createEndpointSwiObj(result, &a));
  ASSERT_TRUE(context.createEndpointSwiObj(result, &a));
  ASSERT_TRUE(context.createEndpointSwiObj(result, &b));
  EXPECT_EQ(context.getNumOfEndpoints(), 3u) << "the same object twice is listed twice";
  ASSERT_EQ(context.getNumOfNodes(), 2u);
  EXPECT_EQ(context.getNode(otherNode)->getNumOfSwiObjs(), 2u);
  EXPECT_FALSE(context.getNode(otherNode)->getLocal());
  EXPECT_TRUE(context.getNode(localNode)->getLocal());
  context.deleteSwitchObject(20, 2, false);
  EXPECT_EQ(context.getNode(localNode)->getNumOfSwiObjs(), 0u);
  EXPECT_EQ(context.getNumOfNodes(), 2u);
  EXPECT_EQ(context.findSwitchObject(20, 2), nullptr);
  EXPECT_EQ(context.findSwitchObject(10, 1), &a) << "by port reference and channel";
  EXPECT_EQ(result.getError(), CrConErrorC::NoError);
}

TEST_F(ConMgrTest, RouteRecordsReportWhatIsMissingOrThereAlready)
{
  CrConMgrContextC context(0x300);
  const size_t before = reports().size();
  ASSERT_NE(context.createRoute(7, 1), nullptr);
  EXPECT_EQ(context.createRoute(7, 1), nullptr);
  context.deleteRoute(9);
  context.deleteRoute(7);
  EXPECT_EQ(context.getFirstRoute(), nullptr);
  EXPECT_EQ(reportsFrom(before, 2), (std::vector<ReportS>{{'W', 20231, 0, 0, 0}, {'W', 20231, 9, 0, 0}}));
}

TEST_F(ConMgrTest, DumpsNameTheStateTheCountsAndEachPartWithItsObjects)
{
  CrConMgrStateMachineC fresh(0x400);
  EXPECT_EQ(dumpOf(fresh, true), "Closed         nodes:  0 endPoints:   0 wayPoints:   0");

  CrConMgrStateMachineC manager(0x500);
  CrConErrorC result;
  ASSERT_TRUE(manager.createTwoWay(result, object(10, 1), object(11, 2), 0)) << result.getError();
  EXPECT_EQ(dumpOf(manager, false), "TwoWay         nodes:  1 endPoints:   2 wayPoints:   0");
  const std::string ip = " IP:     0 ->   0.  0.  0.  0:     0";
  EXPECT_EQ(dumpOf(manager, true), "TwoWay         nodes:  1 endPoints:   2 wayPoints:   0"
                                   "\r\n  intra 00000501 node  0 TwoWay          Objs   2 "
                                   "\r\n     endpoint node  0  pRef,chan:010,001 smType Undef" + ip +
                                   "\r\n     endpoint node  0  pRef,chan:011,002 smType Undef" + ip);
}

TEST_F(ConMgrTest, RefusalsAndTheCloseOfAClosedManagerAreReported)
{
  const size_t before = reports().size();
  {
    CrConMgrStateMachineC manager(0xA00);
    CrConErrorC result;
    EXPECT_FALSE(manager.startConferenceTone(result));
    EXPECT_EQ(static_cast<unsigned short>(result.getNodeId()), localNode);
    EXPECT_FALSE(manager.getState()->close(&manager, manager.getContext()));
  }
  EXPECT_EQ(reportsFrom(before, 3), (std::vector<ReportS>{{'W', 20232, 0, 0, 0}, {'W', 20227, 0, 0, 0},
                                                          {'W', 20227, 0, 0, 0}}))
      << "the manager's end closes too";
}

// One row of the transition table: the operation in each state, and the
// state after it; "41" a refusal that keeps the state, "44" a failure that
// keeps it, "-" an operation the state does not have.
struct TransitionS {
  const char* operation;
  std::vector<const char*> after;
};

TEST_F(ConMgrTest, TransitionTable)
{
  using Op = std::function<bool(CrConMgrStateMachineC&, CrConErrorC&, CrSwiSwiObjC&)>;
  const std::map<std::string, Op> operations = {
      {"twoWay", [](auto& m, auto& r, auto&) { return m.getState()->twoWay(r, &m, m.getContext(), 0); }},
      {"oneWay", [](auto& m, auto& r, auto&) { return m.getState()->oneWay(r, &m, m.getContext(), 0); }},
      {"announcement", [](auto& m, auto& r, auto&) { return m.getState()->announcement(r, &m, m.getContext(), 0); }},
      {"startOneWay", [](auto& m, auto& r, auto& o) { return m.startOneWay(r, o); }},
      {"startTwoWay", [](auto& m, auto& r, auto&) { return m.startTwoWay(r); }},
      {"addObject", [](auto& m, auto& r, auto&) { return m.getState()->addObject(r, &m, m.getContext(), 0); }},
      {"removeObject", [](auto& m, auto& r, auto& o) { return m.removeObject(r, o); }},
      {"startConferenceTone", [](auto& m, auto& r, auto&) { return m.startConferenceTone(r); }},
      {"hold with holder", [](auto& m, auto& r, auto& o) { return m.hold(r, 0x600, &o); }},
      {"hold without holder", [](auto& m, auto& r, auto&) { return m.hold(r, 0x600, nullptr); }},
      {"retrieve, flag true", [](auto& m, auto& r, auto&) { return m.retrieve(r, 0, true); }},
      {"retrieve, flag false", [](auto& m, auto& r, auto&) { return m.retrieve(r, 0, false); }},
      {"externalHold", [](auto& m, auto& r, auto& o) { return m.externalHold(r, 0x600, o); }},
      {"externalRetrieve", [](auto& m, auto& r, auto&) { return m.getState()->externalRetrieve(r, &m, m.getContext(), 0); }},
      {"startIntrusion", [](auto& m, auto& r, auto& o) { return m.getState()->startIntrusion(r, &m, m.getContext(), o, o, 0, false); }},
      {"stopSilentIntrusion", [](auto& m, auto& r, auto&) { return m.stopSilentIntrusion(r); }},
      {"startCallWaiting", [](auto& m, auto& r, auto& o) { return m.startCallWaiting(r, o); }},
      {"stopCallWaiting", [](auto& m, auto& r, auto&) { return m.stopCallWaiting(r); }},
      {"activate", [](auto& m, auto& r, auto&) { return m.activate(r); }},
      {"deactivate", [](auto& m, auto& r, auto&) { return m.deactivate(r); }},
      {"close", [](auto& m, auto&, auto&) { return m.getState()->close(&m, m.getContext()); }},
      {"stopIntrusion", [](auto& m, auto& r, auto&) {
         return static_cast<CrConMgrStateIntrusionC const*>(m.getState())->stopIntrusion(r, &m, m.getContext());
       }},
  };
  // Columns: Closed, OneWay, TwoWay, TwoWayHold, Announcement, Conference,
  // Intrusion, CallWaiting.
  const std::vector<TransitionS> table = {
      {"twoWay", {"TwoWay", "41", "41", "41", "41", "41", "41", "41"}},
      {"oneWay", {"OneWay", "41", "41", "41", "41", "41", "41", "41"}},
      {"announcement", {"Announcement", "41", "41", "41", "41", "41", "41", "41"}},
      {"startOneWay", {"41", "41", "OneWay", "41", "41", "41", "41", "41"}},
      {"startTwoWay", {"41", "TwoWay", "41", "41", "TwoWay", "41", "41", "41"}},
      {"addObject", {"41", "41", "Conference", "41", "Announcement", "Conference", "41", "41"}},
      // The announcement's part holds only its two parties: the source's
      // other one is an endpoint, so nothing is removed.
      {"removeObject", {"41", "41", "41", "41", "44", "TwoWay", "41", "41"}},
      {"startConferenceTone", {"41", "41", "41", "41", "41", "Conference", "41", "41"}},
      {"hold with holder", {"41", "41", "TwoWayHold", "41", "41", "41", "41", "41"}},
      {"hold without holder",
       {"Closed", "OneWay", "TwoWayHold", "TwoWayHold", "Announcement", "Conference", "Intrusion", "CallWaiting"}},
      {"retrieve, flag true",
       {"Closed", "OneWay", "TwoWay", "TwoWay", "Announcement", "Conference", "Intrusion", "CallWaiting"}},
      {"retrieve, flag false", {"41", "41", "41", "TwoWay", "41", "41", "41", "41"}},
      {"externalHold", {"41", "41", "TwoWayHold", "41", "41", "41", "41", "41"}},
      {"externalRetrieve", {"41", "41", "41", "TwoWay", "41", "41", "41", "41"}},
      {"startIntrusion", {"41", "41", "Intrusion", "41", "41", "41", "41", "41"}},
      {"stopSilentIntrusion", {"41", "41", "41", "41", "41", "41", "TwoWay", "41"}},
      {"startCallWaiting", {"41", "41", "CallWaiting", "41", "41", "41", "41", "41"}},
      {"stopCallWaiting", {"41", "41", "41", "41", "41", "41", "41", "TwoWay"}},
      {"activate",
       {"Closed", "OneWay", "TwoWay", "TwoWayHold", "Announcement", "Conference", "Intrusion", "CallWaiting"}},
      {"deactivate",
       {"Closed", "OneWay", "TwoWay", "TwoWayHold", "Announcement", "Conference", "Intrusion", "CallWaiting"}},
      {"close", {"W 20227", "Closed", "Closed", "Closed", "Closed", "Closed", "Closed", "Closed"}},
      {"stopIntrusion", {"-", "-", "-", "-", "-", "-", "Closed", "-"}},
  };
  CrSwiSwiObjC& a = object(10, 1);
  CrSwiSwiObjC& b = object(11, 1);
  CrSwiSwiObjC& c = object(10, 3);
  // Each manager joins a and b of node 0 and is brought into its state; c
  // is the third party.
  const std::vector<std::pair<std::string, std::function<bool(CrConMgrStateMachineC&, CrConErrorC&)>>> states = {
      {"Closed", [](auto&, auto&) { return true; }},
      {"OneWay", [](auto& m, auto& r) { return m.getState()->oneWay(r, &m, m.getContext(), 0); }},
      {"TwoWay", [](auto& m, auto& r) { return m.getState()->twoWay(r, &m, m.getContext(), 0); }},
      {"TwoWayHold", [](auto& m, auto& r) {
         return m.getState()->twoWay(r, &m, m.getContext(), 0) && m.hold(r, 0x600, nullptr);
       }},
      {"Announcement", [](auto& m, auto& r) { return m.getState()->announcement(r, &m, m.getContext(), 0); }},
      {"Conference", [&](auto& m, auto& r) { return m.getState()->twoWay(r, &m, m.getContext(), 0) && m.addObject(r, c, 0); }},
      {"Intrusion", [&](auto& m, auto& r) {
         return m.getState()->twoWay(r, &m, m.getContext(), 0) && m.startIntrusion(r, c, a, false, 0);
       }},
      {"CallWaiting", [&](auto& m, auto& r) {
         return m.getState()->twoWay(r, &m, m.getContext(), 0) && m.startCallWaiting(r, a);
       }},
  };
  unsigned connId = 0x10000;
  for (const TransitionS& row : table) {
    ASSERT_EQ(row.after.size(), states.size()) << row.operation;
    for (size_t column = 0; column < states.size(); ++column) {
      const std::string want = row.after[column];
      if (want == "-") continue;
      const std::string what = row.operation + std::string(" in ") + states[column].first;
      CrConMgrStateMachineC manager(connId += 0x100);
      CrConErrorC result;
      ASSERT_TRUE(manager.getContext()->createEndpointSwiObj(result, &a));
      ASSERT_TRUE(manager.getContext()->createEndpointSwiObj(result, &b));
      ASSERT_TRUE(states[column].second(manager, result)) << what << ": " << result.getError();
      ASSERT_EQ(HeapStr(manager.getState()->getStateName()).cstr(),
                (states[column].first + std::string(14, ' ')).substr(0, 14))
          << what;
      const bool done = operations.at(row.operation)(manager, result, a);
      std::string got = std::string(manager.getState()->getStateName());
      got.erase(got.find_last_not_of(' ') + 1);
      if (want == "41" || want == "44") {
        EXPECT_FALSE(done) << what;
        EXPECT_EQ(result.getError(), want == "41" ? CrConErrorC::WrongState : CrConErrorC::InternalError) << what;
        EXPECT_EQ(result.getConnId(), connId) << what;
        EXPECT_EQ(got, states[column].first) << what;
      } else if (want == "W 20227") {
        EXPECT_FALSE(done) << what;
        EXPECT_EQ(got, states[column].first) << what;
      } else {
        EXPECT_TRUE(done) << what << ": " << result.getError();
        EXPECT_EQ(result.getError(), CrConErrorC::NoError) << what;
        EXPECT_EQ(got, want) << what;
      }
    }
  }
}

TEST_F(ConMgrTest, PartsOnAnotherNodeAreCommandsToItsSwitchingProcess)
{
  CrConMgrStateMachineC manager(0x700);
  CrSwiSwiObjC& a = object(10, 1);
  CrSwiSwiObjC& b = object(11, 2);
  CrConErrorC result;
  struct StepS {
    const char* what;
    std::function<bool()> run;
    std::vector<uint32_t> commands;
  };
  const std::vector<StepS> steps = {
      {"create two way", [&] { return manager.createTwoWay(result, a, b, 0); }, {createTwoWaySig}},
      {"deactivate", [&] { return manager.deactivate(result); }, {deactivateSig}},
      {"activate", [&] { return manager.activate(result); }, {activateSig}},
      {"hold without holder", [&] { return manager.hold(result, 0x700, nullptr); }, {deleteSig}},
      {"retrieve", [&] { return manager.retrieve(result, 0, false); }, {createTwoWaySig}},
      {"hold by a", [&] { return manager.hold(result, 0x700, &a); }, {deleteSig, startToneSig}},
      {"retrieve again", [&] { return manager.retrieve(result, 0, false); }, {createTwoWaySig}},
      {"one way from b", [&] { return manager.startOneWay(result, b); }, {deleteSig, createOneWaySig}},
  };
  std::vector<OselBytes> all;
  for (const StepS& step : steps) {
    const size_t before = node0_->received().size();
    ASSERT_TRUE(step.run()) << step.what << ": " << result.getError();
    const std::vector<OselBytes> got = commandsFrom(before, step.commands.size());
    std::vector<uint32_t> numbers;
    for (const OselBytes& command : got) numbers.push_back(sigNoOf(command));
    EXPECT_EQ(numbers, step.commands) << step.what;
    all.insert(all.end(), got.begin(), got.end());
  }
  for (const OselBytes& command : all) {
    ASSERT_EQ(command.size(), 56u);
    EXPECT_EQ(command[8], 0) << "the flag";
    EXPECT_EQ(net16(command, 44), 0u);
    EXPECT_EQ(net16(command, 46), 0u);
  }
  const OselBytes& created = all.front();
  EXPECT_EQ(net32(created, 16), 0x701u) << "the part id";
  EXPECT_EQ(net16(created, 20), 10u);
  EXPECT_EQ(net32(created, 24), 1u);
  EXPECT_EQ(net16(created, 28), 11u);
  EXPECT_EQ(net32(created, 32), 2u);
  for (size_t i = 1; i < 6; ++i) EXPECT_EQ(net32(all[i], 16), 0x701u) << "the same part: " << i;
  const OselBytes& tone = all[6];
  EXPECT_EQ(net16(tone, 20), 11u) << "b is held";
  EXPECT_EQ(net32(tone, 24), 2u);
  EXPECT_EQ(net32(tone, 36), 14u) << "the hold tone";
  const OselBytes& oneWay = all.back();
  EXPECT_EQ(net16(oneWay, 20), 11u) << "b talks";
  EXPECT_EQ(net16(oneWay, 28), 10u);
  EXPECT_EQ(dumpOf(manager, false), "OneWay         nodes:  1 endPoints:   2 wayPoints:   0");

  // A held party of interface type 17 plays no tone command.
  CrConMgrStateMachineC fladix(0x800);
  CrSwiSwiObjC& ip = object(12, 0);
  const size_t fladixFrom = node0_->received().size();
  ASSERT_TRUE(fladix.createTwoWay(result, a, ip, 0));
  ASSERT_EQ(commandsFrom(fladixFrom, 1).size(), 1u);
  const size_t before = fladixFrom + 1;
  ASSERT_TRUE(fladix.hold(result, 0x800, &a));
  const std::vector<OselBytes> got = commandsFrom(before, 2, 2000);
  ASSERT_EQ(got.size(), 1u) << "no tone command after the delete";
  EXPECT_EQ(sigNoOf(got[0]), deleteSig);
}

TEST_F(ConMgrTest, FeaturesOfAPartOnAnotherNodeAreCommandsWithThePartsId)
{
  CrConMgrStateMachineC manager(0xB00);
  CrSwiSwiObjC& a = object(10, 1);
  CrSwiSwiObjC& b = object(11, 2);
  CrSwiSwiObjC& c = object(10, 3);
  CrConErrorC result;
  ASSERT_TRUE(manager.createTwoWay(result, a, b, 0));
  ASSERT_EQ(commandsFrom(0, 1).size(), 1u);
  struct StepS {
    const char* what;
    std::function<bool()> run;
    std::vector<uint32_t> commands;
    // The command's port A, port B (0: none) and silent flag.
    uint16_t portA;
    uint32_t channelA;
    uint16_t portB;
    uint8_t silent;
    // In the detailed dump afterwards.
    const char* part;
    const char* state;
  };
  const std::vector<StepS> steps = {
      {"c joins", [&] { return manager.addObject(result, c, 0); }, {0x6C0D, 0x6C0B}, 10, 3, 0, 0,
       "Conference      Objs   3", "Conference"},
      {"c leaves", [&] { return manager.removeObject(result, c); }, {0x6C0E}, 10, 3, 0, 0, "TwoWay          Objs   2",
       "TwoWay"},
      {"call waiting for a", [&] { return manager.startCallWaiting(result, a); }, {0x6C10}, 10, 1, 0, 0,
       "CallWaiting     Objs   3", "CallWaiting"},
      {"call waiting ends", [&] { return manager.stopCallWaiting(result); }, {0x6C11}, 0, 0, 0, 0,
       "TwoWay          Objs   3", "TwoWay"},
      {"c listens to a", [&] { return manager.startIntrusion(result, c, a, true, 0); }, {0x6C12}, 10, 3, 10, 1,
       "SilentIntrusion Objs   4", "Intrusion"},
      {"c stops listening", [&] { return manager.stopSilentIntrusion(result); }, {0x6C13}, 0, 0, 0, 0,
       "TwoWay          Objs   3", "TwoWay"},
  };
  size_t from = 1;
  for (const StepS& step : steps) {
    ASSERT_TRUE(step.run()) << step.what << ": " << result.getError();
    const std::vector<OselBytes> got = commandsFrom(from, step.commands.size());
    from += got.size();
    ASSERT_EQ(got.size(), step.commands.size()) << step.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(sigNoOf(got[i]), step.commands[i]) << step.what;
      ASSERT_EQ(got[i].size(), 56u) << step.what;
      EXPECT_EQ(got[i][8], 0) << step.what << ": the flag";
      EXPECT_EQ(net32(got[i], 16), 0xB01u) << step.what << ": the part id";
    }
    EXPECT_EQ(net16(got[0], 20), step.portA) << step.what;
    EXPECT_EQ(net32(got[0], 24), step.channelA) << step.what;
    EXPECT_EQ(net16(got[0], 28), step.portB) << step.what;
    EXPECT_EQ(got[0][42], step.silent) << step.what;
    const std::string dump = dumpOf(manager, true);
    EXPECT_NE(dump.find(step.part), std::string::npos) << step.what << ": " << dump;
    EXPECT_EQ(dump.rfind(step.state, 0), 0u) << step.what << ": " << dump;
  }
}

struct RefusedPartS {
  const char* what;
  uint16_t portA, portB;
  bool oneWay;
  CrConErrorC::SwitchingError error;
  uint16_t node;
  bool namesPorts;
};

TEST_F(ConMgrTest, APartThatCannotBeBuiltIsRemovedAgain)
{
  CrConMgrC::setTracing(true);
  const std::vector<RefusedPartS> cases = {
      {"two way, node unreachable", 30, 31, false, CrConErrorC::LinkHandlerFailure, unreachableNode, false},
      {"one way, node unreachable", 30, 31, true, CrConErrorC::LinkHandlerFailure, unreachableNode, true},
      {"two way here without endpoints", 20, 21, false, CrConErrorC::InternalError, 0xFFFF, true},
      {"one way here without endpoints", 20, 21, true, CrConErrorC::InternalError, 0xFFFF, true},
  };
  unsigned connId = 0x900;
  for (const RefusedPartS& c : cases) {
    CrConMgrStateMachineC manager(connId += 0x100);
    CrConErrorC result;
    CrSwiSwiObjC& a = object(c.portA, 4);
    CrSwiSwiObjC& b = object(c.portB, 5);
    const bool done = c.oneWay ? manager.createOneWay(result, a, b, 0) : manager.createTwoWay(result, a, b, 0);
    EXPECT_FALSE(done) << c.what;
    EXPECT_EQ(result.getError(), c.error) << c.what;
    EXPECT_EQ(static_cast<unsigned short>(result.getNodeId()), c.node) << c.what;
    EXPECT_EQ(result.getConnId(), connId) << c.what;
    EXPECT_EQ(static_cast<unsigned short>(result.getPortRef1()), c.namesPorts ? c.portA : 0) << c.what;
    EXPECT_EQ(static_cast<unsigned short>(result.getPortRef2()), c.namesPorts ? c.portB : 0) << c.what;
    EXPECT_EQ(manager.getContext()->getNumOfConns(), 0u) << c.what;
    EXPECT_EQ(dumpOf(manager, false), "Closed         nodes:  1 endPoints:   2 wayPoints:   0") << c.what;
  }
  EXPECT_TRUE(eventually([&] {
    const std::vector<std::string> got = texts();
    return std::count(got.begin(), got.end(), "Failed to create TwoWay, signal to remote Switching failed") == 1 &&
           std::count(got.begin(), got.end(), "Failed to sendSignalToNode, Link Handler failed") == 2;
  }));
}

}  // namespace
