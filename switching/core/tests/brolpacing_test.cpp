// The switching process's trace records while the switch monitor does not
// acknowledge them: 601 go out, then one "Data missing at this point ...."
// record, then nothing until the acknowledgement 0x6E15.

#include "support/brolProgram.h"

#include <cstring>

namespace brolpacing_test {

const uint32_t swiMgrRecord = 0x6E01;
const uint32_t dumpRecord = 0x6E0A;
const uint32_t traceAck = 0x6E15;
const uint32_t statistics = 0x6C52;
const uint32_t startType = 0;
const uint32_t endType = 1;

class BrolPacing : public BrolStartedTest {
 protected:
  void SetUp() override
  {
    BrolStartedTest::SetUp();
    if (HasFatalFailure()) return;
    ExsimBytes on = broltest__signal(brolTest::tracingSig, 8);
    broltest__put32(on, 4, 1);
    send(settings_, on);
    ASSERT_TRUE(program_.waitForOutput("tracing 1"));
  }

  // A statistics request traces a start and an end record around its
  // answer; the answer shows that the request was handled.
  void request()
  {
    send(swi_, broltest__signal(statistics, 8));
    ASSERT_EQ(receive(statistics).size(), 24u);
  }

  std::vector<ExsimBytes> records() const { return exchange_->received("crMonSwitchProc", swiMgrRecord); }
  std::vector<ExsimBytes> dumps() const { return exchange_->received("crMonSwitchProc", dumpRecord); }
};

TEST_F(BrolPacing, UnacknowledgedRecordsEndInOneDataMissingRecordUntilTheAcknowledgement)
{
  // 301 requests try 602 records: the last one's end record is the first
  // beyond the limit.
  for (int i = 0; i < 301; ++i) {
    request();
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(broltest__eventually([&] { return dumps().size() == 1; }));
  const ExsimBytes dump = dumps()[0];
  const std::string text = "Data missing at this point ....";
  ASSERT_EQ(dump.size(), 32 + text.size() + 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dump.data() + 28)), text);
  std::vector<ExsimBytes> sent = records();
  ASSERT_EQ(sent.size(), 601u);
  size_t starts = 0;
  for (const ExsimBytes& record : sent) starts += broltest__word(record, 28) == startType ? 1 : 0;
  EXPECT_EQ(starts, 301u);
  EXPECT_EQ(broltest__word(sent.back(), 28), startType) << "the 602nd, an end record, was not sent";

  for (int i = 0; i < 5; ++i) request();
  EXPECT_FALSE(broltest__eventually([&] { return records().size() > 601 || dumps().size() > 1; }, 500))
      << "nothing more before the acknowledgement";

  send(swi_, broltest__signal(traceAck, 8));
  request();
  ASSERT_TRUE(broltest__eventually([&] { return records().size() == 603; }));
  sent = records();
  EXPECT_EQ(broltest__word(sent[601], 28), startType);
  EXPECT_EQ(broltest__word(sent[602], 28), endType);
  EXPECT_EQ(broltest__word(sent[602], 32), broltest__word(sent[601], 32)) << "the same sender";
  EXPECT_EQ(broltest__word(sent[602], 36), statistics);
  EXPECT_EQ(dumps().size(), 1u);
}

}  // namespace
