#pragma once
// A connected module of a test server, and the answers it waits for.

#include <memory>
#include <string>
#include <vector>

#include "ruvoServerProcess.h"
#include "ruvorawclient.h"
#include "testwait.h"
#include "testwaitsbeside.h"

// Connects and runs CS_INIT / SC_ENV; null on failure.
std::unique_ptr<RuvoRawClientC> ruvoTest__module(const RuvoServerProcessC& server, const char* name);

// Waits for the next message of the type (others are skipped) and reads its
// fixed record; false on time-out or a short message.
template <class T>
bool ruvoTest__await(RuvoRawClientC& client, uint32_t type, T& rec, int timeoutMs = testwait__patienceMs,
                     RuvoRawMessageS* message = nullptr) {
  RuvoRawMessageS received;
  if (client.waitFor(type, received, timeoutMs) != RuvoRawResultE::ok) return false;
  if (message) *message = received;
  return received.as(rec);
}

// A copied signal's number and bytes as the receiver gets them in SC_RECEIVE.
struct RuvoTestSignalS {
  uint32_t sigNo = 0;
  uint32_t from = 0;
  std::vector<uint8_t> bytes;  // the appended part
  ruvoScSigAnswerRec rec{};
};

// Sends a receive request and waits for SC_RECEIVE (or SC_RECEIVE_TMO: false).
bool ruvoTest__receive(RuvoRawClientC& client, uint32_t spid, RuvoTestSignalS& out, int32_t timeLimitMs = -1,
                       const std::vector<uint32_t>& filter = {}, uint32_t sender = 0, int waitMs = testwait__patienceMs);

// Receives while signals of number flood come, at most limit of them; the
// number of signals received, the last in out. 0 when a receive fails.
uint32_t ruvoTest__receivePast(RuvoRawClientC& client, uint32_t spid, uint32_t flood, uint32_t limit,
                               RuvoTestSignalS& out);

#include <gtest/gtest.h>

// A test server with two modules "modA" and "modB", each with one process
// ("pa", "pb").
class RuvoTwoModulesTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // The fixed record of the next answer of the type.
  template <class T>
  T answer(RuvoRawClientC& client, uint32_t type, int timeoutMs = testwait__patienceMs) {
    T rec{};
    EXPECT_TRUE(ruvoTest__await(client, type, rec, timeoutMs)) << "type 0x" << std::hex << type;
    return rec;
  }
  // A receive that must end in SC_RECEIVE_TMO; its flags.
  uint32_t timedOut(RuvoRawClientC& client, uint32_t spid, int32_t limitMs, int waitMs = testwait__patienceMs);
  // Short receive limits of a module of its own, one after the other, seen as
  // the tests see answers: the reference for a time the server keeps.
  std::unique_ptr<TestWaitsBesideC> limitsBeside();

  RuvoServerProcessC server;
  std::unique_ptr<RuvoRawClientC> a, b;
  uint32_t pa = 0, pb = 0;
};
