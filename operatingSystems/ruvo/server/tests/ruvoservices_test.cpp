// The services inside one server process: a process that closes with
// signals queued, timers running and expired, attaches and hunts pending
// leaves no record behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ruvoatta.h"
#include "ruvohunt.h"
#include "ruvomemory.h"
#include "ruvorecv.h"
#include "ruvosend.h"
#include "ruvosig.h"
#include "ruvostat.h"
#include "ruvothreads.h"
#include "ruvotimo.h"

namespace ruvoservices_test {

constexpr uint64_t kMs = 1000000;
constexpr int kSocket = 7;  // no module behind it: answers go nowhere

class RuvoServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvomemory__init();
    ruvothreads__ModuleInit(RUVOTHREADS__SLOT_RECORDS);
    ruvohunt__init();
    ruvothreads__openOwnProcess();
  }

  RuvoThreadData* open(const char* name) {
    RuvoThreadData* td = ruvothreads__create(ruvothreads__typeLocal, kSocket, 0, 0, 0, name);
    EXPECT_NE(nullptr, td);
    return td;
  }

  void sendCopied(RuvoThreadData* from, RuvoThreadData* to, uint32_t sigNo) {
    auto* bytes = static_cast<uint8_t*>(ruvoclisermemory__malloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 16));
    std::memcpy(bytes, &sigNo, sizeof sigNo);
    ifSignal sig{0, 0, sigNo, 16, 0, 0, 0};
    int err = 0;
    EXPECT_EQ(0, ruvosend__task(&err, from, to, nullptr, sig, &bytes));
    EXPECT_EQ(nullptr, bytes);
  }

  static ifSignal refSig(uint32_t sigNo) { return ifSignal{0x1000, 1, sigNo, 4, 0, 0, 0}; }

  void expectNothingLeft() {
    EXPECT_EQ(0u, ruvosig__inUse());
    EXPECT_EQ(0u, ruvotimo__inUse());
    EXPECT_EQ(0u, ruvoatta__inUse());
    EXPECT_EQ(0u, ruvohunt__inUse());
  }
};

TEST_F(RuvoServicesTest, CloseWithEverythingPendingLeavesNoRecord) {
  RuvoThreadData* x = open("x");
  RuvoThreadData* y = open("y");
  uint32_t xSpid = x->spid;
  int err = 0;
  uint32_t ref = 0;
  for (uint32_t sigNo : {0x10u, 0x11u, 0x12u}) sendCopied(y, x, sigNo);
  ASSERT_EQ(0, ruvotimo__requ(&err, x, refSig(249), 5, &ref));
  ASSERT_EQ(0, ruvotimo__requ(&err, x, refSig(249), 60000, &ref));
  ruvotimo__update(10 * kMs);  // the first expires into x's queue
  ASSERT_EQ(0, ruvoatta__attach(&err, x, y, refSig(252), &ref));
  ASSERT_EQ(0, ruvoatta__attach(&err, y, x, refSig(252), &ref));
  ASSERT_EQ(0, ruvoatta__attachGone(&err, x, 0x01230005, refSig(252), &ref));
  ASSERT_EQ(0, ruvohunt__task(&err, x, nullptr, 1, refSig(251), 7, "nobody"));
  ASSERT_EQ(0, ruvohunt__task(&err, x, nullptr, 1, refSig(251), 2, "y"));
  ASSERT_EQ(0, ruvohunt__task(&err, y, x, 2, refSig(251), 7, "later"));
  EXPECT_EQ(6u, ruvorecv__queued(x));

  ruvothreads__closeProcess(x);
  EXPECT_EQ(nullptr, ruvothreads__find(xSpid));
  EXPECT_EQ(1u, ruvorecv__queued(y));  // x's end, told by y's attach
  EXPECT_EQ(1u, ruvosig__inUse());
  EXPECT_EQ(1u, ruvoatta__inUse());
  EXPECT_EQ(0u, ruvohunt__inUse());

  // A receive waiting with its time limit goes with its process too.
  ASSERT_EQ(0, ruvorecv__task(&err, y, ruvoProtocol__recvLimit, nullptr, 1000, 1, &ref));
  EXPECT_EQ(1u, ruvotimo__inUse());
  ruvothreads__closeProcess(y);
  expectNothingLeft();
}

TEST_F(RuvoServicesTest, DeliveredAndExpiredRecordsAreFreedAsTheyGo) {
  RuvoThreadData* x = open("x");
  RuvoThreadData* y = open("y");
  int err = 0;
  uint32_t ref = 0;
  ASSERT_EQ(0, ruvotimo__requ(&err, x, refSig(249), 5, &ref));
  ASSERT_EQ(0, ruvoatta__attach(&err, x, y, refSig(252), &ref));
  sendCopied(y, x, 0x20);
  ruvothreads__closeProcess(y);
  ruvotimo__update(10 * kMs);
  EXPECT_EQ(3u, ruvorecv__queued(x));
  for (int i = 0; i < 3; ++i) ASSERT_EQ(0, ruvorecv__task(&err, x, ruvoProtocol__recvNoLimit, nullptr, 0, 0, nullptr));
  EXPECT_EQ(0u, ruvorecv__queued(x));
  // A receive limit that runs out frees its timer.
  ASSERT_EQ(0, ruvorecv__task(&err, x, ruvoProtocol__recvLimit, nullptr, 20, 0, nullptr));
  EXPECT_TRUE(ruvorecv__waiting(x));
  ruvotimo__update(30 * kMs);
  EXPECT_FALSE(ruvorecv__waiting(x));
  expectNothingLeft();
  ruvothreads__closeProcess(x);
  expectNothingLeft();
}

TEST_F(RuvoServicesTest, ASlotsGenerationWrapsSkippingZero) {
  // With every other slot taken, a closed slot is the only one to reuse.
  RuvoThreadData* td = open("cycled");
  ASSERT_EQ(0x01000002u, td->spid);
  for (uint32_t slot = 3; slot <= ruvothread__supportMaxThreads; ++slot) open("filler");
  for (uint32_t closes = 1; closes <= 0xFEFF; ++closes) {
    ruvothreads__closeProcess(td);
    td = open("cycled");
  }
  EXPECT_EQ(0xFFFF0002u, td->spid);
  EXPECT_EQ(nullptr, ruvothreads__create(ruvothreads__typeLocal, kSocket, 0, 0, 0, "none"));
  ruvothreads__closeProcess(td);
  EXPECT_EQ(0x00010002u, open("cycled")->spid);
}

TEST_F(RuvoServicesTest, LinkHandlerFindsRemoteProxiesAndHuntsForLocalProcesses) {
  RuvoThreadData* proxy = ruvothreads__create(ruvothreads__typeRemote, -1, 0, 0, 0, "peer/far");
  proxy->lhdConnRef = 0x44;
  EXPECT_EQ(proxy->spid, ruvothreads__getRemoteProcSpidWithName(0x44, "peer/", "far"));
  EXPECT_EQ(0u, ruvothreads__getRemoteProcSpidWithName(0x45, "peer/", "far"));
  EXPECT_EQ(0u, ruvothreads__getRemoteProcSpidWithName(0x44, "peer/", "fa"));

  EXPECT_EQ(-1, ruvothreads__huntFromLhd(proxy->spid + 0x10000, "x"));
  EXPECT_EQ(0, ruvothreads__huntFromLhd(proxy->spid, std::string(255, 'n').c_str()));
  EXPECT_EQ(0u, ruvohunt__inUse());
  // A proxy's hunt for an open name is answered to the peer, not by a signal.
  open("near");
  ruvothreads__huntFromLhd(proxy->spid, "near");
  EXPECT_EQ(0u, ruvorecv__queued(proxy));
  EXPECT_EQ(0, ruvothreads__huntFromLhd(proxy->spid, "notyet"));
  EXPECT_EQ(1u, ruvohunt__inUse());
  ruvothreads__closeProcess(proxy);
  expectNothingLeft();
}

TEST_F(RuvoServicesTest, StatusBlocksListEveryRecordInUse) {
  RuvoThreadData* x = open("x");
  RuvoThreadData* y = open("y");
  int err = 0;
  uint32_t tmoRef = 0, attaRef = 0;
  sendCopied(y, x, 0x31);
  ASSERT_EQ(0, ruvotimo__requ(&err, x, refSig(249), 2000, &tmoRef));
  ASSERT_EQ(0, ruvoatta__attach(&err, x, y, refSig(252), &attaRef));
  ASSERT_EQ(0, ruvohunt__task(&err, x, y, 2, refSig(251), 7, "nobody"));

  auto get32 = [](const uint8_t* p) {
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
  };
  struct Case {
    int (*build)(int*, uint8_t**);
    uint32_t type, recordSize, count, firstWord;
  } const cases[] = {
      {ruvosig__stat, 20, 64, 4, 0},  // the sent signal and the timer's, attach's and hunt's
      {ruvorecv__stat, 30, 8, 1, 0},
      {ruvotimo__stat, 40, 48, 1, x->spid},
      {ruvoatta__stat, 50, 20, 1, attaRef},
      {ruvohunt__stat, 60, 284, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    uint8_t* block = nullptr;
    ASSERT_EQ(0, c.build(&err, &block));
    EXPECT_EQ(c.type, get32(block + 4));
    EXPECT_EQ(c.count, get32(block + 28));
    EXPECT_EQ(32 + (c.count + 1) * c.recordSize, get32(block));
    if (c.firstWord) {
      EXPECT_EQ(c.firstWord, get32(block + 32));
    }
    if (c.type == 40) {
      EXPECT_EQ(2000u * 1000000, get32(block + 32 + 32));
    }
    if (c.type == 60) {
      EXPECT_EQ(x->spid, get32(block + 32 + 16));
      EXPECT_EQ(y->spid, get32(block + 32 + 20));
      EXPECT_STREQ("nobody", reinterpret_cast<const char*>(block + 32 + 24));
    }
    std::free(block);
  }
  uint8_t* queue = nullptr;
  ASSERT_EQ(0, ruvorecv__queueStat(&err, x, &queue));
  EXPECT_EQ(1u, get32(queue + 28));
  EXPECT_EQ(0x31u, get32(queue + 32 + 16 + 12));
  std::free(queue);
}

}  // namespace
