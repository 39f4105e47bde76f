// Where brol's switch monitor routes what it receives: the list process's
// channel query and switches, failure answers, observers, call-recording
// notifications and unknown session signals.

#include "support/swimonBrol.h"

#include <arpa/inet.h>
#include <unistd.h>

namespace swimonrouting_test {

class SwiMonRouting : public SwiMonBrolTest {
 protected:
  // The tracer manager's handle, from its attach to the list process.
  uint64_t manager()
  {
    EXPECT_TRUE(exchange_->waitFor("maLstProc", 0x2701, 1));
    const std::vector<ExsimBytes> attach = exchange_->received("maLstProc", 0x2701);
    uint64_t handle = 0;
    if (!attach.empty()) memcpy(&handle, attach[0].data() + 8, 8);
    return handle;
  }

  ExsimBytes tracerCommand(uint32_t sigNo, size_t size)
  {
    ExsimBytes bytes = swimontest__signal(sigNo, size);
    const uint64_t handle = manager();
    memcpy(bytes.data() + 8, &handle, 8);
    return bytes;
  }

  void switchChannel(uint8_t channel, bool on)
  {
    ExsimBytes bytes = tracerCommand(0x2706, 20);
    bytes[18] = channel;
    bytes[19] = on ? 1 : 0;
    send(monitor_, bytes);
  }

  // The channel mask the query answers; none within limitMs.
  ExsimBytes query(size_t size, uint32_t limitMs = 30000)
  {
    send(monitor_, tracerCommand(0x2704, size));
    return receive(0x2705, limitMs);
  }

  // Every output of the session up to a failure answer sent after.
  std::string upToBarrier(int client, uint8_t code)
  {
    ExsimBytes failure = swimontest__signal(0x6C25, 88);
    failure[11] = code;
    send(monitor_, failure);
    const std::string barrier =
        "Switching command failed due to error " + std::to_string(code) + " (CrConErrorC::SwitchingError)";
    const std::string got = readUntil(client, barrier);
    const size_t at = got.find(barrier);
    return at == std::string::npos ? "(no barrier) " + got : got.substr(0, at);
  }
};

ExsimBytes recorderState(uint32_t state, const std::string& name)
{
  ExsimBytes bytes = swimontest__signal(0x6C48, 30 + name.size() + 1);
  swimontest__put32(bytes, 8, htonl(state));
  swimontest__put16(bytes, 12, htons(7));
  swimontest__put32(bytes, 16, htonl(2));
  swimontest__put16(bytes, 20, htons(0));
  swimontest__put16(bytes, 28, htons(3));
  memcpy(bytes.data() + 30, name.c_str(), name.size() + 1);
  return bytes;
}

TEST_F(SwiMonRouting, ChannelQueryAndSwitches)
{
  switchChannel(2, true);
  switchChannel(9, true);
  ExsimBytes answer = query(28);
  ASSERT_EQ(answer.size(), 28u);
  EXPECT_EQ(ntohl(swimontest__word(answer, 24)), 0x205u) << "channel 0 is always on";
  EXPECT_TRUE(query(24, 1000).empty()) << "too short for the answer's field";

  // A switch reaches the level and its writer: channel 7 is the Quova
  // driver's tracing.
  switchChannel(7, true);
  ASSERT_TRUE(exchange_->waitFor("hdCmpQuovaProc", 0x6E10, 1));
  EXPECT_EQ(exchange_->received("hdCmpQuovaProc", 0x6E10)[0].at(31), 1);
  answer = query(28);
  EXPECT_EQ(ntohl(swimontest__word(answer, 24)), 0x285u);
  switchChannel(7, false);
  ASSERT_TRUE(exchange_->waitFor("hdCmpQuovaProc", 0x6E10, 2));
  EXPECT_EQ(exchange_->received("hdCmpQuovaProc", 0x6E10)[1].at(31), 0);
  EXPECT_EQ(ntohl(swimontest__word(query(28), 24)), 0x205u);
}

TEST_F(SwiMonRouting, SignalsWithAndWithoutSession)
{
  // Without a session: dropped, no notes, nothing later.
  ExsimBytes failure = swimontest__signal(0x6C25, 88);
  failure[11] = 44;
  send(monitor_, failure);
  send(monitor_, recorderState(3, "early.wav"));
  // 0x5A that the listener does not know.
  send(monitor_, swimontest__signal(0x5A77, 32));
  ASSERT_TRUE(exchange_->waitForReport(20217));
  ExchangeSimC::ReportS report{};
  for (const ExchangeSimC::ReportS& one : exchange_->reports())
    if (one.code == 20217) report = one;
  EXPECT_EQ(report.severity, 'W');
  EXPECT_EQ(report.p1, 0x5Au);
  EXPECT_EQ(report.p2, 0x77u);

  const int client = session();
  ASSERT_GE(client, 0);
  EXPECT_EQ(upToBarrier(client, 1), "");

  struct CaseS {
    const char* name;
    ExsimBytes signal;
    std::string shown;
  };
  ExsimBytes shortFailure = swimontest__signal(0x6C25, 10);
  const std::string dashes(66, '-');
  const CaseS cases[] = {
      {"failure answer", failure, "Switching command failed due to error 44 (CrConErrorC::SwitchingError)"},
      {"failure answer too short for its code", shortFailure, ""},
      {"recorder recording", recorderState(3, "call.wav"),
       "[Note  ] " + dashes + "\r\n[Note  ] Call Recording State Update\r\n"
       "[Note  ] Call Recording Port Ref   : 7\r\n[Note  ] Call Recording Channel    : 2\r\n"
       "[Note  ] Call Recording Node       : 0\r\n[Note  ] Call Recording File Index : 3\r\n"
       "[Note  ] Call Recording File Name  : call.wav\r\n[Note  ] Call Recording State      : Recording\r\n"},
      {"recorder stop", recorderState(5, "stop.wav"),
       "[Note  ] " + dashes + "\r\n[Note  ] Call Recording State Update\r\n"
       "[Note  ] Call Recording Port Ref   : 7\r\n[Note  ] Call Recording Channel    : 2\r\n"
       "[Note  ] Call Recording Node       : 0\r\n[Note  ] Call Recording File Index : 3\r\n"
       "[Note  ] Call Recording File Name  : stop.wav\r\n[Note  ] Call Recording State      : Stop\r\n"},
  };
  uint8_t code = 2;
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    send(monitor_, row.signal);
    // The notes come back to the monitor as records of its own.
    const std::string notes = row.shown.empty() ? "" : readUntil(client, row.shown);
    EXPECT_EQ(notes + upToBarrier(client, code++), row.shown);
  }
  close(client);
}

TEST_F(SwiMonRouting, ObserversGetEveryTwentyFirst)
{
  struct CaseS {
    const char* name;
    std::vector<uint32_t> sigNos;  // from ctl, in order
    size_t acks;                   // to ctl after 42 signals of the family
  };
  const CaseS cases[] = {
      {"attached once", {0x6E16}, 2},
      {"attached twice, held once", {0x6E16, 0x6E16}, 2},
      {"detached", {0x6E16, 0x6E17}, 0},
      {"detach of a process not attached", {0x6E17}, 0},
  };
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    // Whatever came before is acknowledged to nobody: count to the next 21.
    for (uint32_t sigNo : row.sigNos) send(monitor_, swimontest__signal(sigNo, 8));
    for (size_t i = row.sigNos.size(); i < 42; ++i) send(monitor_, swimontest__signal(0x6E0A, 32 + 2));
    size_t acks = 0;
    // The acknowledgements that must come get the suite's patience; then a
    // short look for one too many.
    while (acks < row.acks && !receive(0x6E15).empty()) ++acks;
    while (!receive(0x6E15, 500).empty()) ++acks;
    EXPECT_EQ(acks, row.acks);
    send(monitor_, swimontest__signal(0x6E17, 8));
    for (int i = 1; i < 42; ++i) send(monitor_, swimontest__signal(0x6E0A, 32 + 2));
    while (!receive(0x6E15, 300).empty()) {
    }
  }
}

}  // namespace
