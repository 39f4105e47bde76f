#include "ruvoTestModule.h"

#include "testtime.h"

std::unique_ptr<RuvoRawClientC> ruvoTest__module(const RuvoServerProcessC& server, const char* name) {
  std::unique_ptr<RuvoRawClientC> client = server.connect();
  if (!client || client->handshake(name) == 0) return nullptr;
  return client;
}

bool ruvoTest__receive(RuvoRawClientC& client, uint32_t spid, RuvoTestSignalS& out, int32_t timeLimitMs,
                       const std::vector<uint32_t>& filter, uint32_t sender, int waitMs) {
  if (!client.receiveRequest(spid, timeLimitMs, filter, sender)) return false;
  for (;;) {
    RuvoRawMessageS message;
    if (client.receive(message, waitMs) != RuvoRawResultE::ok) return false;
    if (message.type() == SC_RECEIVE_TMO) return false;
    if (message.type() != SC_RECEIVE) continue;
    if (!message.as(out.rec)) return false;
    out.sigNo = out.rec.sig.sigNo;
    out.from = out.rec.spidFrom;
    out.bytes = message.appended;
    return true;
  }
}

uint32_t ruvoTest__receivePast(RuvoRawClientC& client, uint32_t spid, uint32_t flood, uint32_t limit,
                               RuvoTestSignalS& out) {
  uint32_t position = 0;
  do {
    if (!ruvoTest__receive(client, spid, out)) return 0;
    ++position;
  } while (out.sigNo == flood && position <= limit);
  return position;
}

void RuvoTwoModulesTest::SetUp() {
  ASSERT_TRUE(server.start());
  a = ruvoTest__module(server, "modA");
  b = ruvoTest__module(server, "modB");
  ASSERT_TRUE(a && b);
  pa = a->openProcess("pa");
  pb = b->openProcess("pb");
  ASSERT_TRUE(pa && pb);
}

uint32_t RuvoTwoModulesTest::timedOut(RuvoRawClientC& client, uint32_t spid, int32_t limitMs, int waitMs) {
  EXPECT_TRUE(client.receiveRequest(spid, limitMs));
  auto rec = answer<ruvoScSigAnswerRec>(client, SC_RECEIVE_TMO, waitMs);
  EXPECT_EQ(spid, rec.spid);
  return rec.sig.flags;
}

std::unique_ptr<TestWaitsBesideC> RuvoTwoModulesTest::limitsBeside() {
  // Short enough to end around any moment, long enough to leave the server
  // idle between them as the timed event does.
  constexpr int32_t stepMs = 10;
  return std::make_unique<TestWaitsBesideC>([this](const TestWaitsBesideC::NoteF& note) {
    std::unique_ptr<RuvoRawClientC> client = ruvoTest__module(server, "modRef");
    const uint32_t spid = client ? client->openProcess("pRef") : 0;
    if (spid == 0) return;
    RuvoRawMessageS answer;
    double startMs = 0;
    do {
      startMs = testtime__nowMs();
      if (!client->receiveRequest(spid, stepMs) ||
          client->waitFor(SC_RECEIVE_TMO, answer, testwait__patienceMs) != RuvoRawResultE::ok)
        return;
    } while (note(testtime__nowMs() - startMs - stepMs));
  });
}
