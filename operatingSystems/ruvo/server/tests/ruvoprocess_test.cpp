// Processes of the real server: open, close, the broadcasts, slot reuse,
// the end of a module's connection and the queries about processes.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"

namespace ruvoprocess_test {

constexpr uint32_t kOwnSpid = 0x01000001;

class RuvoProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }

  std::unique_ptr<RuvoRawClientC> module(const char* name) {
    auto client = ruvoTest__module(server, name);
    EXPECT_NE(nullptr, client);
    return client;
  }

  RuvoServerProcessC server;
};

TEST_F(RuvoProcessTest, FirstOpenMakesTheServersOwnProcessAndEveryModuleHearsOfOpensAndCloses) {
  auto a = module("modA");
  auto b = module("modB");
  ASSERT_TRUE(a->open("procA1", 0x1122334455667788ull, -77));
  ruvoScOpenRec opened;
  ASSERT_TRUE(ruvoTest__await(*a, SC_OPEN, opened));
  EXPECT_EQ(0x01000002u, opened.spid);
  EXPECT_EQ(kOwnSpid, opened.ruvoSpid);
  EXPECT_EQ(0x1122334455667788ull, opened.endpointHandle);

  for (RuvoRawClientC* client : {a.get(), b.get()}) {
    RuvoRawMessageS message;
    ruvoScInfoOpenRec info;
    ASSERT_TRUE(ruvoTest__await(*client, SC_INFO_OPEN, info, 2000, &message));
    EXPECT_EQ(0x01000002u, info.spid);
    EXPECT_EQ(a->moduleRef(), info.moduleRef);
    EXPECT_EQ(1024u, info.slots);
    EXPECT_STREQ("procA1", reinterpret_cast<const char*>(message.bytes.data() + ruvoScInfoOpen__nameOffset));
  }

  // A later module hears of every process, "#RUVO#" included, newest first.
  auto c = server.connect();
  ASSERT_TRUE(c->init("modC"));
  RuvoRawMessageS message;
  ASSERT_EQ(RuvoRawResultE::ok, c->receive(message, testwait__patienceMs));
  ASSERT_EQ(uint32_t(SC_ENV), message.type());
  std::vector<uint32_t> announced;
  for (int i = 0; i < 2; ++i) {
    ruvoScInfoOpenRec info;
    ASSERT_TRUE(ruvoTest__await(*c, SC_INFO_OPEN, info));
    announced.push_back(info.spid);
  }
  EXPECT_EQ((std::vector<uint32_t>{0x01000002u, kOwnSpid}), announced);

  ASSERT_TRUE(a->close(opened.spid));
  ruvoScCloseRec closed;
  ASSERT_TRUE(ruvoTest__await(*a, SC_CLOSE, closed));
  EXPECT_EQ(opened.spid, closed.spid);
  EXPECT_EQ(0u, closed.result);
  for (RuvoRawClientC* client : {a.get(), b.get(), c.get()}) {
    ruvoScInfoCloseRec info;
    ASSERT_TRUE(ruvoTest__await(*client, SC_INFO_CLOSE, info));
    EXPECT_EQ(opened.spid, info.spid);
    EXPECT_EQ(a->moduleRef(), info.moduleRef);
  }
}

TEST_F(RuvoProcessTest, ClosedSlotsAreReusedLastWithTheNextGeneration) {
  auto a = module("modA");
  uint32_t first = a->openProcess("p");
  ASSERT_EQ(0x01000002u, first);
  ASSERT_TRUE(a->close(first));
  ruvoScCloseRec closed;
  ASSERT_TRUE(ruvoTest__await(*a, SC_CLOSE, closed));
  // First in, first out: every never-used slot comes before the closed one.
  EXPECT_EQ(0x01000003u, a->openProcess("p"));
  for (uint32_t slot = 4; slot <= 1024; ++slot) ASSERT_EQ(0x01000000u | slot, a->openProcess("p"));
  EXPECT_EQ(0x01010002u, a->openProcess("again"));
  // The table is full: an open gets no answer.
  ASSERT_TRUE(a->open("p"));
  RuvoRawMessageS none;
  EXPECT_NE(RuvoRawResultE::ok, a->waitFor(SC_OPEN, none, 300));
}

TEST_F(RuvoProcessTest, ModuleEndClosesItsProcessesNewestFirstButNotTheServersOwn) {
  auto a = module("modA");
  auto b = module("modB");
  std::vector<uint32_t> spids;
  for (const char* name : {"p1", "p2", "p3", "p4", "p5"}) spids.push_back(a->openProcess(name));
  a->closeNow();
  std::vector<uint32_t> closedOrder;
  for (size_t i = 0; i < spids.size(); ++i) {
    ruvoScInfoCloseRec info;
    ASSERT_TRUE(ruvoTest__await(*b, SC_INFO_CLOSE, info));
    closedOrder.push_back(info.spid);
  }
  EXPECT_EQ(std::vector<uint32_t>(spids.rbegin(), spids.rend()), closedOrder);
  RuvoRawMessageS extra;
  EXPECT_TRUE(b->nothingFor(300, extra));
  uint32_t pb = b->openProcess("pb");
  ASSERT_TRUE(b->getSpidType(pb, kOwnSpid));
  ruvoScAnswerRec type;
  ASSERT_TRUE(ruvoTest__await(*b, SC_GETSPIDTYPE, type));
  EXPECT_EQ(1u, type.result);
}

TEST_F(RuvoProcessTest, CloseIsRefusedForAnotherConnectionsProcessAndForTheServersOwn) {
  auto a = module("modA");
  auto b = module("modB");
  uint32_t pa = a->openProcess("pa");
  uint32_t pb = b->openProcess("pb");
  for (uint32_t victim : {pa, kOwnSpid}) {
    SCOPED_TRACE(victim);
    ASSERT_TRUE(b->close(victim));
    ruvoScCloseRec refused;
    ASSERT_TRUE(ruvoTest__await(*b, SC_CLOSE, refused));
    EXPECT_EQ(victim, refused.spid);
    EXPECT_NE(0u, refused.result);
    EXPECT_EQ(uint32_t(EPERM), refused.errNo);
  }
  // A stale spid (older generation) names nothing: no answer, nothing closed.
  ASSERT_TRUE(b->close(pb + 0x10000));
  RuvoRawMessageS none;
  EXPECT_TRUE(b->nothingFor(300, none));
  for (uint32_t alive : {pa, kOwnSpid, pb}) {
    ASSERT_TRUE(b->getSpidType(pb, alive));
    ruvoScAnswerRec type;
    ASSERT_TRUE(ruvoTest__await(*b, SC_GETSPIDTYPE, type));
    EXPECT_EQ(1u, type.result) << std::hex << alive;
  }
}

TEST_F(RuvoProcessTest, QueriesAboutProcessesAnswerTypeOwnerAndName) {
  auto a = module("modA");
  auto b = module("modB");
  ASSERT_TRUE(a->open("named", 0, -4242));
  ruvoScOpenRec opened;
  ASSERT_TRUE(ruvoTest__await(*a, SC_OPEN, opened));
  uint32_t pa = opened.spid;
  uint32_t pb = b->openProcess("other");

  struct Case {
    uint32_t asked;
    uint32_t type;
    int64_t owner;
    uint32_t nameResult;
    const char* name;
  } const cases[] = {
      {pa, 1, -4242, 0, "named"},
      {kOwnSpid, 1, 0, 0, "#RUVO#"},
      {pa + 0x10000, 5, 0, 1698, nullptr},
      {0x01000400, 5, 0, 1698, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    ASSERT_TRUE(b->getSpidType(pb, c.asked));
    ruvoScAnswerRec type;
    ASSERT_TRUE(ruvoTest__await(*b, SC_GETSPIDTYPE, type));
    EXPECT_EQ(c.type, type.result);
    ASSERT_TRUE(b->getOwner(pb, c.asked));
    ruvoScGetOwnerRec owner;
    ASSERT_TRUE(ruvoTest__await(*b, SC_GETOWNER, owner));
    EXPECT_EQ(c.owner, owner.owner);
    ASSERT_TRUE(b->getName(pb, c.asked));
    RuvoRawMessageS message;
    ruvoScGetNameRec name;
    ASSERT_TRUE(ruvoTest__await(*b, SC_GET_NAME, name, 2000, &message));
    EXPECT_EQ(c.nameResult, name.result);
    const char* text = reinterpret_cast<const char*>(message.bytes.data() + ruvoScGetName__nameOffset);
    if (c.name) {
      EXPECT_STREQ(c.name, text);
    } else {
      EXPECT_EQ(0u, name.nameLength);
      EXPECT_EQ(64u, message.bytes.size());
    }
  }

  // Asking on behalf of a process of another connection: refused, answered here.
  ASSERT_TRUE(b->getSpidType(pa, pb));
  ruvoScAnswerRec type;
  ASSERT_TRUE(ruvoTest__await(*b, SC_GETSPIDTYPE, type));
  EXPECT_EQ(1578u, type.result);
  ASSERT_TRUE(b->getName(pa, pb));
  ruvoScGetNameRec name;
  ASSERT_TRUE(ruvoTest__await(*b, SC_GET_NAME, name));
  EXPECT_EQ(1689u, name.result);
  ASSERT_TRUE(b->getOwner(pa, pa));
  ruvoScGetOwnerRec owner;
  ASSERT_TRUE(ruvoTest__await(*b, SC_GETOWNER, owner));
  EXPECT_EQ(0, owner.owner);
  RuvoRawMessageS none;
  EXPECT_TRUE(a->nothingFor(200, none));
}

}  // namespace
