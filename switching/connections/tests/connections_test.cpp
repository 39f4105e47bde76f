// Two-way and one-way connection objects between fake endpoints over the
// real paths and H8M administrator, with their trace records caught by a
// switch-monitor peer and their error reports by an error-process peer.

#include "support/connectionsFixture.h"

#include "CrConConnOneWayC.h"
#include "CrConConnPathC.h"
#include "CrConConnTwoWayC.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace connections_test {

using CrConConnections = ConnectionsTest;

const unsigned testConnId = 0x300;

struct EventS {
  uint32_t event;
  uint16_t objId1;
  uint16_t objId2;
  bool operator==(const EventS& other) const
  {
    return event == other.event && objId1 == other.objId1 && objId2 == other.objId2;
  }
};

std::ostream& operator<<(std::ostream& out, const EventS& e)
{
  return out << "{" << e.event << ", " << e.objId1 << ", " << e.objId2 << "}";
}

std::vector<EventS> events(const std::vector<ConTraceS>& records)
{
  std::vector<EventS> out;
  for (const ConTraceS& record : contest__only(records, 0x6E03)) {
    EXPECT_EQ(record.connId, testConnId);
    out.push_back({record.type, record.objId1, record.objId2});
  }
  return out;
}

std::vector<std::string> errorTexts(const std::vector<ConTraceS>& records)
{
  std::vector<std::string> out;
  for (const ConTraceS& record : contest__only(records, 0x6E05)) out.push_back(record.text);
  return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line)
{
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string aceLine(const CrAceC* ace, const char* call)
{
  return "ace " + std::to_string(ace->id()) + " " + call;
}

std::string withId(const char* format, unsigned id)
{
  char text[160];
  snprintf(text, sizeof text, format, id);
  return text;
}

struct KindS {
  const char* name;
  ConnectionEnum type;
  std::function<CrConConnPairC*()> make;
  uint32_t create, activate, deactivate, destroyed;
  const char* alreadyActive;
  const char* alreadyInactive;
  const char* connectFailed;
  const char* activateFailed;
  // The endpoint call that breaks this kind's connect.
  const char* breaking;
};

const std::vector<KindS> kinds = {
    {"two way", ConnectionTwoWay, [] { return new CrConConnTwoWayC(testConnId); }, 0, 7, 8, 6,
     "Failed to activate two way connection, connection already active",
     "Failed to deactivate two way connection, connection already inactive",
     "Failed to activate two way connection, could not connectTwoWay, SO %05u",
     "Failed to create two way connection, could not activate connection", "connectTwoWay"},
    {"one way", ConnectionOneWay, [] { return new CrConConnOneWayC(testConnId); }, 11, 14, 15, 13,
     "Failed to activate one way connection, connection already active",
     "Failed to deactivate one way connection, connection already inactive",
     "Failed to activate two way connection, could not connectOneWay, SO %05u",
     "Failed to create One Way Connection, Could not activate the connection", "connectTxTs"},
};

TEST_F(CrConConnections, EachKindTracesItsLifeAndRefusesASecondActivateOrDeactivate)
{
  for (const KindS& kind : kinds) {
    SCOPED_TRACE(kind.name);
    CrAceC* a = endpoint(0x11);
    CrAceC* b = endpoint(0x12);
    const unsigned before = h8mInUse();
    CrConConnPairC* connection = kind.make();
    EXPECT_EQ(connection->type(), kind.type);
    CrConErrorC result;

    std::vector<ConTraceS> records = traced([&] { EXPECT_TRUE(connection->create(result, a, b)); });
    EXPECT_EQ(events(records), (std::vector<EventS>{{kind.create, a->id(), b->id()}, {kind.activate, a->id(), b->id()}}));
    const std::vector<ConTraceS> paths = contest__only(records, 0x6E04);
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths[0].type, 3u) << "8-bit H8M path";
    EXPECT_EQ(paths[0].objId1, a->id());
    EXPECT_EQ(paths[0].objId2, b->id());
    EXPECT_TRUE(errorTexts(records).empty());
    EXPECT_TRUE(connection->isActive());
    EXPECT_EQ(h8mInUse(), before + 2);

    CrConErrorC again;
    records = traced([&] { EXPECT_FALSE(connection->activate(again)); });
    EXPECT_TRUE(events(records).empty()) << "no activate event";
    EXPECT_EQ(errorTexts(records), std::vector<std::string>{kind.alreadyActive});
    CrConErrorS wire = contest__wire(again);
    EXPECT_EQ(unsigned(wire.error), 41u);
    EXPECT_EQ(unsigned(wire.connType), unsigned(kind.type));
    EXPECT_EQ(unsigned(wire.connId), testConnId);
    EXPECT_EQ(h8mInUse(), before + 2);

    std::vector<std::string> lines;
    records = traced([&] { lines = logged([&] { EXPECT_TRUE(connection->deactivate(result)); }); });
    EXPECT_EQ(events(records), (std::vector<EventS>{{kind.deactivate, 0, 0}}));
    EXPECT_TRUE(has(lines, aceLine(a, "setPartnerType type=0")));
    EXPECT_TRUE(has(lines, aceLine(b, "setPartnerType type=0")));
    EXPECT_FALSE(connection->isActive());
    EXPECT_EQ(h8mInUse(), before);

    CrConErrorC twice;
    records = traced([&] { EXPECT_FALSE(connection->deactivate(twice)); });
    EXPECT_TRUE(events(records).empty()) << "no deactivate event";
    EXPECT_EQ(errorTexts(records), std::vector<std::string>{kind.alreadyInactive});
    EXPECT_EQ(unsigned(contest__wire(twice).error), 41u);

    records = traced([&] { lines = logged([&] { delete connection; }); });
    EXPECT_EQ(events(records), (std::vector<EventS>{{kind.destroyed, 0, 0}}));
    const bool restores = kind.type == ConnectionOneWay;
    EXPECT_EQ(has(lines, aceLine(a, "restoreAceAnalogConnectionState")), restores);
    EXPECT_EQ(has(lines, aceLine(b, "restoreAceAnalogConnectionState")), restores);
    EXPECT_EQ(h8mInUse(), before);
    destroy(a);
    destroy(b);
  }
}

TEST_F(CrConConnections, AFailedCreateKeepsItsPathUntilTheObjectIsDeleted)
{
  for (const KindS& kind : kinds) {
    SCOPED_TRACE(kind.name);
    FakeAcePortSettingsS breaking;
    breaking.failing = kind.breaking;
    CrAceC* a = endpoint(0x21, breaking);
    CrAceC* b = endpoint(0x22);
    const unsigned before = h8mInUse();
    CrConConnPairC* connection = kind.make();
    CrConErrorC result;
    const std::vector<ConTraceS> records = traced([&] { EXPECT_FALSE(connection->create(result, a, b)); });
    EXPECT_EQ(errorTexts(records), (std::vector<std::string>{withId(kind.connectFailed, a->id()), kind.activateFailed}));
    const CrConErrorS wire = contest__wire(result);
    EXPECT_EQ(unsigned(wire.error), 44u) << "the endpoint's error";
    EXPECT_EQ(unsigned(wire.connType), unsigned(kind.type));
    EXPECT_EQ(unsigned(wire.connId), testConnId);
    EXPECT_EQ(unsigned(wire.objId1), a->id());
    EXPECT_EQ(unsigned(wire.objId2), b->id());
    EXPECT_FALSE(connection->isActive());
    EXPECT_NE(connection->getConnPath(), nullptr);
    EXPECT_EQ(h8mInUse(), before + 2) << "the path still holds its channel";
    delete connection;
    EXPECT_EQ(h8mInUse(), before);
    destroy(a);
    destroy(b);
  }
}

// A path whose slots cannot be given back.
class StuckPathC : public CrConConnPathC {
 public:
  StuckPathC() : CrConConnPathC("Stuck") {}
  bool connectSend(CrConErrorC&, CrConConnectionC*, unsigned) override { return true; }
  bool connectReceive(CrConErrorC&, CrConConnectionC*, unsigned) override { return true; }
  void disconnectSend(CrConErrorC&) override {}
  void disconnectReceive(CrConErrorC&) override {}
  bool allocate(CrConErrorC&) override { return true; }
  bool deallocate(CrConErrorC& result) override
  {
    result.setError(CrConErrorC::NoPcmTimeslots);
    return false;
  }
  bool removeAceWriteAccess(CrAceC*) override { return true; }
  bool removeAceReadAccess(CrAceC*) override { return true; }
  bool restoreAceReadAccess(CrAceC*) override { return true; }
  bool restoreAceWriteAccess(CrAceC*) override { return true; }
};

class TwoWayOnPathC : public CrConConnTwoWayC {
 public:
  TwoWayOnPathC(CrAceC* a, CrAceC* b) : CrConConnTwoWayC(testConnId)
  {
    myAce1P = a;
    myAce2P = b;
    myConnPathP = new StuckPathC;
  }
};

TEST_F(CrConConnections, DeactivateSucceedsAlthoughThePathCannotGiveItsSlotsBack)
{
  CrAceC* a = endpoint(0x31);
  CrAceC* b = endpoint(0x32);
  TwoWayOnPathC connection(a, b);
  CrConErrorC result;
  ASSERT_TRUE(connection.activate(result));
  std::vector<std::string> lines;
  const std::vector<ConTraceS> records =
      traced([&] { lines = logged([&] { EXPECT_TRUE(connection.deactivate(result)); }); });
  EXPECT_EQ(events(records), (std::vector<EventS>{{8, 0, 0}}));
  EXPECT_EQ(errorTexts(records),
            std::vector<std::string>{withId("Failed to deactivate two way connection, could reset access for SO %05u", a->id())});
  EXPECT_FALSE(connection.isActive());
  EXPECT_TRUE(has(lines, aceLine(a, "setPartnerType type=0")));
  EXPECT_TRUE(has(lines, aceLine(b, "setPartnerType type=0")));
  const CrConErrorS wire = contest__wire(result);
  EXPECT_EQ(unsigned(wire.error), 33u) << "the path's error";
  EXPECT_EQ(unsigned(wire.connType), 1u);
}

struct SenderRowS {
  const char* name;
  int sender;  // 0 the two way's first endpoint, 1 its second, 2 neither
  int first;   // the one way's sender
  bool reported;
};

TEST_F(CrConConnections, AOneWayFromATwoWaySendsFromTheGivenEndOrElseFromTheSecond)
{
  const std::vector<SenderRowS> rows = {
      {"from the first", 0, 0, false},
      {"from the second", 1, 1, false},
      {"from a stranger", 2, 1, true},
  };
  size_t reports = 0;
  for (const SenderRowS& row : rows) {
    SCOPED_TRACE(row.name);
    CrAceC* aces[3] = {endpoint(0x41), endpoint(0x42), endpoint(0x43)};
    CrAceC* sender = aces[row.first];
    CrAceC* receiver = aces[1 - row.first];
    const unsigned before = h8mInUse();
    CrConErrorC result;
    auto* twoWay = new CrConConnTwoWayC(testConnId);
    ASSERT_TRUE(twoWay->create(result, aces[0], aces[1]));
    ASSERT_TRUE(twoWay->deactivate(result));
    auto* oneWay = new CrConConnOneWayC(twoWay);
    const std::vector<ConTraceS> records = traced([&] { EXPECT_TRUE(oneWay->create(result, twoWay, aces[row.sender])); });
    EXPECT_EQ(events(records), (std::vector<EventS>{{11, sender->id(), receiver->id()},
                                                    {14, sender->id(), receiver->id()},
                                                    {12, sender->id(), receiver->id()},
                                                    {6, 0, 0}}));
    EXPECT_TRUE(errorTexts(records).empty());
    EXPECT_EQ(oneWay->getAce1(), sender);
    EXPECT_EQ(oneWay->getAce2(), receiver);
    EXPECT_TRUE(oneWay->isActive());
    EXPECT_EQ(h8mInUse(), before + 2);
    if (row.reported) {
      ASSERT_TRUE(errors_->waitFor(++reports));
      const OselBytes report = errors_->received().back();
      EXPECT_EQ(oseltest__field<uint32_t>(report, 8), uint32_t('E'));
      EXPECT_EQ(oseltest__field<uint16_t>(report, 12), 20218u);
      for (size_t at : {16, 20, 24}) EXPECT_EQ(oseltest__field<uint32_t>(report, at), 0u) << at;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_EQ(errors_->received().size(), reports);
    }
    delete oneWay;
    EXPECT_EQ(h8mInUse(), before);
    for (CrAceC* ace : aces) destroy(ace);
  }
}

struct RollbackRowS {
  const char* name;
  const char* senderFails;
  bool rebuilt;
};

TEST_F(CrConConnections, AOneWayThatCannotBeBuiltGivesTheTwoWayBackSenderFirst)
{
  const std::vector<RollbackRowS> rows = {
      {"two way rebuilt", "connectTxTs", true},
      {"two way lost too", "connectTxTs connectTwoWay", false},
  };
  for (const RollbackRowS& row : rows) {
    SCOPED_TRACE(row.name);
    CrAceC* first = endpoint(0x51);
    FakeAcePortSettingsS failing;
    failing.failing = row.senderFails;
    CrAceC* second = endpoint(0x52, failing);
    const unsigned before = h8mInUse();
    CrConErrorC result;
    auto* twoWay = new CrConConnTwoWayC(testConnId);
    // A sender that cannot connect at all leaves the two way built but
    // inactive; the conversion expects it inactive anyway.
    EXPECT_EQ(twoWay->create(result, first, second), row.rebuilt);
    if (twoWay->isActive()) {
      ASSERT_TRUE(twoWay->deactivate(result));
    }
    auto* oneWay = new CrConConnOneWayC(twoWay);
    const std::vector<ConTraceS> records = traced([&] { EXPECT_FALSE(oneWay->create(result, twoWay, second)); });
    std::vector<std::string> texts = {
        withId("Failed to activate two way connection, could not connectOneWay, SO %05u", second->id()),
        "Failed to create One Way Connection, Could not activate the connection",
        "Failed to create one way connection, could not create the one way connection"};
    if (!row.rebuilt) {
      texts.push_back(withId("Failed to activate two way connection, could not connectTwoWay, SO %05u", second->id()));
      texts.push_back("Failed to create two way connection, could not activate connection");
      texts.push_back("Rollback from One Way to Two Way Connection failed");
    }
    EXPECT_EQ(errorTexts(records), texts);
    EXPECT_EQ(unsigned(contest__wire(result).error), 44u);
    EXPECT_EQ(twoWay->getAce1(), second) << "the sender first";
    EXPECT_EQ(twoWay->getAce2(), first);
    EXPECT_EQ(twoWay->isActive(), row.rebuilt);
    delete oneWay;
    EXPECT_EQ(h8mInUse(), before + 2) << "the rebuilt two way's path";
    delete twoWay;
    EXPECT_EQ(h8mInUse(), before);
    destroy(first);
    destroy(second);
  }
}

// The base with nothing of its own.
class BareConnectionC : public CrConConnectionC {
 public:
  BareConnectionC() : CrConConnectionC(testConnId) {}
  bool activate(CrConErrorC&) override { return true; }
  bool deactivate(CrConErrorC&) override { return true; }
};

TEST_F(CrConConnections, DisplayTextsGoOutWhetherTracingIsOnOrOff)
{
  CrAceC* a = endpoint(0x61);
  CrAceC* b = endpoint(0x62);
  CrConErrorC result;
  CrConConnTwoWayC twoWay(testConnId);
  ASSERT_TRUE(twoWay.create(result, a, b));
  CrConConnOneWayC oneWay(testConnId);
  BareConnectionC bare;
  char twoWayText[80], oneWayText[80];
  snprintf(twoWayText, sizeof twoWayText, "ConnId 0000000768 : two way       SO %05u, SO %05u", a->id(), b->id());
  snprintf(oneWayText, sizeof oneWayText, "ConnId 0000000768 : one way       SO 00000, SO 00000");
  const std::vector<std::pair<CrConConnectionC*, std::string>> rows = {
      {&twoWay, twoWayText},
      {&oneWay, oneWayText},
      {&bare, "ConnId 0000000768 : base class !!"},
  };
  for (bool tracing : {true, false}) {
    CrConConnectionC::setTracing(tracing);
    for (const auto& row : rows) {
      SCOPED_TRACE(row.second);
      const std::vector<ConTraceS> records = traced([&] { row.first->display(); });
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(records[0].sigNo, 0x6E0Au);
      EXPECT_EQ(records[0].text, row.second);
    }
  }
  CrConConnectionC::setTracing(true);
  ASSERT_TRUE(twoWay.deactivate(result));
  destroy(a);
  destroy(b);
}

TEST_F(CrConConnections, WithTracingOffNoConnectionRecordOrTextGoesOut)
{
  CrConConnectionC::setTracing(false);
  FakeAcePortSettingsS breaking;
  breaking.failing = "connectTwoWay";
  CrAceC* a = endpoint(0x71);
  CrAceC* b = endpoint(0x72);
  CrAceC* stranger = endpoint(0x73);
  CrAceC* broken = endpoint(0x74, breaking);
  const unsigned before = h8mInUse();
  const std::vector<ConTraceS> records = traced([&] {
    CrConErrorC result;
    auto* twoWay = new CrConConnTwoWayC(testConnId);
    EXPECT_TRUE(twoWay->create(result, a, b));
    EXPECT_FALSE(twoWay->activate(result));
    EXPECT_TRUE(twoWay->deactivate(result));
    EXPECT_FALSE(twoWay->deactivate(result));
    auto* oneWay = new CrConConnOneWayC(twoWay);
    EXPECT_TRUE(oneWay->create(result, twoWay, stranger));
    delete oneWay;
    CrConConnTwoWayC failed(testConnId);
    EXPECT_FALSE(failed.create(result, broken, a));
    EXPECT_FALSE(failed.addParty(result, a));
  });
  EXPECT_TRUE(records.empty()) << std::hex << records[0].sigNo;
  EXPECT_TRUE(errors_->waitFor(1)) << "error reports do not depend on tracing";
  EXPECT_EQ(h8mInUse(), before);
}

struct RefusalRowS {
  const char* name;
  ConnectionEnum type;
  std::function<bool(CrConConnectionC&, CrConErrorC&, CrAceC*, CrAceC*)> call;
  bool firstId;
  bool secondId;
};

TEST_F(CrConConnections, OperationsAKindDoesNotOfferAreRefusedWithError36)
{
  CrConConnTwoWayC* none = nullptr;
  CrConConnConferenceC* conference = nullptr;
  const std::vector<RefusalRowS> rows = {
      {"one way: add party", ConnectionOneWay, [](CrConConnectionC& c, CrConErrorC& r, CrAceC* a, CrAceC*) { return c.addParty(r, a); }, true, false},
      {"one way: remove party", ConnectionOneWay, [](CrConConnectionC& c, CrConErrorC& r, CrAceC* a, CrAceC*) { return c.removeParty(r, a); }, true, false},
      {"one way: from a conference", ConnectionOneWay, [&](CrConConnectionC& c, CrConErrorC& r, CrAceC* a, CrAceC*) { return c.create(r, conference, a); }, true, false},
      {"one way: from a two way with two endpoints", ConnectionOneWay, [&](CrConConnectionC& c, CrConErrorC& r, CrAceC* a, CrAceC* b) { return c.create(r, none, a, b, true); }, true, true},
      {"one way: from a call waiting", ConnectionOneWay, [](CrConConnectionC& c, CrConErrorC& r, CrAceC*, CrAceC*) { return c.create(r, static_cast<CrConConnCallWaitingC*>(nullptr)); }, false, false},
      {"two way: from a two way", ConnectionTwoWay, [&](CrConConnectionC& c, CrConErrorC& r, CrAceC* a, CrAceC*) { return c.create(r, none, a); }, true, false},
      {"two way: add party", ConnectionTwoWay, [](CrConConnectionC& c, CrConErrorC& r, CrAceC* a, CrAceC*) { return c.addParty(r, a); }, true, false},
      {"base: two endpoints", ConnectionUndef, [](CrConConnectionC& c, CrConErrorC& r, CrAceC* a, CrAceC* b) { return c.create(r, a, b); }, true, true},
  };
  CrAceC* a = endpoint(0x81);
  CrAceC* b = endpoint(0x82);
  for (const RefusalRowS& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<CrConConnectionC> connection;
    if (row.type == ConnectionOneWay) connection = std::make_unique<CrConConnOneWayC>(testConnId);
    if (row.type == ConnectionTwoWay) connection = std::make_unique<CrConConnTwoWayC>(testConnId);
    if (row.type == ConnectionUndef) connection = std::make_unique<BareConnectionC>();
    CrConErrorC result;
    const std::vector<ConTraceS> records = traced([&] { EXPECT_FALSE(row.call(*connection, result, a, b)); });
    EXPECT_TRUE(records.empty());
    const CrConErrorS wire = contest__wire(result);
    EXPECT_EQ(unsigned(wire.error), 36u);
    EXPECT_EQ(unsigned(wire.connType), unsigned(row.type));
    EXPECT_EQ(unsigned(wire.connId), testConnId);
    EXPECT_EQ(unsigned(wire.objId1), row.firstId ? a->id() : 0u);
    EXPECT_EQ(unsigned(wire.objId2), row.secondId ? b->id() : 0u);
  }
}

TEST_F(CrConConnections, PartiesAreWalkedInAscendingIndexAndErasedWithTheirPaths)
{
  CrAceC* a = endpoint(0x91);
  CrAceC* b = endpoint(0x92);
  CrAceC* c = endpoint(0x93);
  CrAceC* stranger = endpoint(0x94);
  const unsigned before = h8mInUse();
  BareConnectionC connection;
  CrConErrorC result;
  auto* withPath = new CrConConnectionC::AcePathS{a, nullptr};
  ASSERT_TRUE(CrConConnPathC::evaluatePath(testConnId, a, c, withPath->pathP));
  ASSERT_TRUE(withPath->pathP->allocate(result));
  EXPECT_EQ(h8mInUse(), before + 2);
  EXPECT_TRUE(connection.storeAcePath(2, withPath));
  EXPECT_TRUE(connection.storeAcePath(0, new CrConConnectionC::AcePathS{b, nullptr}));
  auto* taken = new CrConConnectionC::AcePathS{c, nullptr};
  EXPECT_FALSE(connection.storeAcePath(2, taken)) << "index taken";
  delete taken;

  CrConConnectionC::iterator it;
  EXPECT_EQ(connection.getFirstSwitchObject(it), b);
  EXPECT_EQ(connection.getNextSwitchObject(it), a);
  EXPECT_EQ(connection.getNextSwitchObject(it), nullptr);
  EXPECT_EQ(connection.getSwitchObject(2), a);
  EXPECT_EQ(connection.getSwitchObject(1), nullptr);

  EXPECT_FALSE(connection.eraseFromList(stranger));
  EXPECT_EQ(connection.getSwitchObject(0), b);
  EXPECT_TRUE(connection.eraseFromList(a));
  EXPECT_EQ(connection.getSwitchObject(2), nullptr);
  EXPECT_EQ(h8mInUse(), before) << "the party's path went with it";
  EXPECT_TRUE(connection.eraseFromList(b));
  EXPECT_EQ(connection.getFirstSwitchObject(it), nullptr);
}

}  // namespace
