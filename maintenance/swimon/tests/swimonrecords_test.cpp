// The trace-record writer and the monitor's observer in this test's own
// process, with the switch monitor played by a peer that keeps what it
// gets: record layouts and sizes, the text limits, the elapsed time of an
// end record, the pacing and which signals the observer takes.

#include "support/oselLayerProcess.h"
#include "support/oselTestProgram.h"

#include "CrMonSwiMonAsynchFacadeC.h"
#include "CrMonSwiMonAsynchObserverC.h"
#include "HeapStr.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace swimonrecords_test {

using Bytes = std::vector<uint8_t>;

uint32_t word(const Bytes& bytes, size_t at) { return oseltest__field<uint32_t>(bytes, at); }
std::string textAt(const Bytes& bytes, size_t at)
{
  return at < bytes.size() ? std::string(reinterpret_cast<const char*>(bytes.data() + at), strnlen(reinterpret_cast<const char*>(bytes.data() + at), bytes.size() - at)) : std::string();
}

class SwimonRecords : public OselLayerProcessTest {
 protected:
  void SetUp() override
  {
    OselLayerProcessTest::SetUp();
    if (HasFatalFailure()) return;
    std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>> numbers;
    for (uint32_t sigNo = 0x6E01; sigNo <= 0x6E0F; ++sigNo) numbers.push_back({sigNo, nullptr});
    monitor_ = std::make_unique<OselRecordingPeerC>("crMonSwitchProc", numbers);
    ASSERT_TRUE(monitor_->start());
    CrMonSwiMonAsynchFacadeC::ackTraceSig();
  }

  // The records that one write gave.
  std::vector<Bytes> written(const std::function<void()>& write)
  {
    const size_t before = monitor_->received().size();
    write();
    // One more record marks the end of what the write sent.
    CrMonSwiMonAsynchFacadeC::sendDspInfo("end");
    EXPECT_TRUE(monitor_->waitFor(before + 1));
    EXPECT_TRUE(oseltest__eventually([&] { return textAt(monitor_->received().back(), 28) == "end"; }));
    const std::vector<Bytes> all = monitor_->received();
    return std::vector<Bytes>(all.begin() + before, all.end() - 1);
  }

  std::unique_ptr<OselRecordingPeerC> monitor_;
};

struct RowS {
  const char* name;
  std::function<void()> write;
  uint32_t sigNo;
  size_t size;
  std::vector<std::pair<size_t, uint32_t>> words;
  size_t textAt;
  std::string text;
};

TEST_F(SwimonRecords, LayoutsAndTextLimits)
{
  const std::string text159(159, 'a');
  const std::string text160(160, 'b');
  const std::string text60 = std::string(40, 'c') + std::string(20, 'd');
  const std::vector<RowS> rows = {
      {"plain record, text of 159", [&] { CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(SwitchMonSwiMgrStart, 1, 2, 3, 4, 5, 6, text159.c_str()); },
       0x6E01, 220, {{28, 0}, {32, 1}, {52, 6}}, 56, text159},
      {"plain record, text of 160 left out",
       [&] { CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(SwitchMonSwiMgrStart, 1, 2, 3, 4, 5, 6, text160.c_str()); },
       0x6E01, 60, {}, 56, ""},
      {"port-reference record",
       [] { CrMonSwiMonAsynchFacadeC::sendSwiMgrRecordPref(SwitchMonSwiMgrStart, 10, 11, 0x0102, 12, 0x0304, 13, 14, 15, "xy"); },
       0x6E01, 71, {{32, 10}, {40, 12}, {48, 13}, {52, 11}, {56, 14}, {60, 15}}, 64, "xy"},
      {"endpoint record, text 1 cut to 40",
       [&] { CrMonSwiMonAsynchFacadeC::sendAceRecord(SwitchMonAceEnu(2), 7, 1, 2, 3, 4, 5, 6, 7, 8, text60.c_str()); },
       0x6E02, 154, {{28, 2}, {36, 1}, {64, 8}}, 68, std::string(40, 'c')},
      {"endpoint record without texts", [] { CrMonSwiMonAsynchFacadeC::sendAceRecord(SwitchMonAceEnu(2), 7, 1, 2, 3, 4, 5, 6, 7, 8); },
       0x6E02, 72, {{64, 8}}, 68, ""},
      {"connection record", [] { CrMonSwiMonAsynchFacadeC::sendConnRecord(SwitchMonConnsEnu(3), 0x500, 1, 2, 7, 8, 9); },
       0x6E03, 52, {{28, 3}, {32, 0x500}, {36, 0x00020001}, {40, 7}, {48, 9}}, 52, ""},
      {"connection error", [] { CrMonSwiMonAsynchFacadeC::sendConError(0x600, HeapStr("lost")); },
       0x6E05, 49, {{28, 5}, {36, 0x600}}, 40, "lost"},
      {"switching note", [] { CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr("n")); }, 0x6E06, 46, {{28, 0}}, 40, "n"},
      {"dump text", [] { CrMonSwiMonAsynchFacadeC::sendDump(HeapStr("abc")); }, 0x6E0A, 36, {}, 28, "abc"},
      {"DSP information", [] { CrMonSwiMonAsynchFacadeC::sendDspInfo("abc"); }, 0x6E0D, 35, {}, 28, "abc"},
  };
  for (const RowS& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<Bytes> records = written(row.write);
    ASSERT_EQ(records.size(), 1u);
    const Bytes& record = records[0];
    EXPECT_EQ(word(record, 0), row.sigNo);
    EXPECT_EQ(record.size(), row.size);
    for (const auto& field : row.words) EXPECT_EQ(word(record, field.first), field.second) << "at " << field.first;
    EXPECT_LT(word(record, 20), 1000000u) << "microseconds of the second";
    EXPECT_EQ(textAt(record, row.textAt), row.text);
  }
  const std::vector<Bytes> ace = written([&] {
    CrMonSwiMonAsynchFacadeC::sendAceRecord(SwitchMonAceEnu(2), 7, 1, 2, 3, 4, 5, 6, 7, 8, text60.c_str());
  });
  ASSERT_EQ(ace.size(), 1u);
  EXPECT_EQ(ace[0][108], 0) << "text 1 ends in its field";
  EXPECT_EQ(textAt(ace[0], 109), "") << "a missing text 2 is empty";
}

TEST_F(SwimonRecords, AnEndRecordCarriesTheMicrosecondsSinceTheStartModuloTwoToThe32)
{
  for (int i = 0; i < 5; ++i) {
    const std::vector<Bytes> records = written([] {
      CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(SwitchMonSwiMgrStart, 0, 0, 0, 0, 0, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(SwitchMonSwiMgrEnd, 0, 0, 0, 0, 0, 0);
    });
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(word(records[1], 24), word(records[1], 20) - word(records[0], 20));
  }
}

TEST_F(SwimonRecords, SixHundredAndOneRecordsThenOneDataMissingRecordUntilTheAcknowledgement)
{
  const size_t before = monitor_->received().size();
  for (unsigned i = 1; i <= 700; ++i) CrMonSwiMonAsynchFacadeC::sendConnRecord(SwitchMonConnsEnu(1), i, 0, 0, 0, 0, 0);
  ASSERT_TRUE(monitor_->waitFor(before + 602));
  EXPECT_FALSE(oseltest__eventually([&] { return monitor_->received().size() > before + 602; }, 300));
  std::vector<Bytes> got = monitor_->received();
  for (unsigned i = 1; i <= 601; ++i) {
    ASSERT_EQ(word(got[before + i - 1], 0), 0x6E03u);
    ASSERT_EQ(word(got[before + i - 1], 32), i);
  }
  const Bytes& missing = got[before + 601];
  EXPECT_EQ(word(missing, 0), 0x6E0Au);
  EXPECT_EQ(textAt(missing, 28), "Data missing at this point ....");

  CrMonSwiMonAsynchFacadeC::ackTraceSig();
  CrMonSwiMonAsynchFacadeC::sendConnRecord(SwitchMonConnsEnu(1), 999, 0, 0, 0, 0, 0);
  ASSERT_TRUE(monitor_->waitFor(before + 603));
  got = monitor_->received();
  EXPECT_EQ(word(got[before + 602], 32), 999u);
}

class AckCountingObserverC : public CrMonSwiMonAsynchObserverC {
 public:
  void hdlTraceAck() override { ++acks; }
  int acks = 0;
};

TEST_F(SwimonRecords, TheObserverTakesOnlyTheAcknowledgementAndItsHandshake)
{
  struct RowS {
    uint32_t sigNo;
    bool taken;
    int acks;
  };
  const RowS rows[] = {{0x6E15, true, 1}, {0x6E01, false, 0}, {0x6E0A, false, 0}, {0x1101, false, 0}, {0x6C25, false, 0}};
  for (const RowS& row : rows) {
    SCOPED_TRACE(row.sigNo);
    AckCountingObserverC observer;
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(8, row.sigNo));
    ASSERT_NE(sig, nullptr);
    EXPECT_EQ(observer.update(sig), row.taken);
    EXPECT_EQ(observer.acks, row.acks);
    OsLibDeviceSynchFacadeC::freeBuf(&sig);
  }
}

}  // namespace
