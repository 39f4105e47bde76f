// Pacing end to end: a writer program attached to brol's switch monitor
// runs freely while the monitor acknowledges every 21st signal; with brol
// stopped it lets 601 records out, marks the gap once and drops the rest
// until the acknowledgements come.

#include "support/swimonBrol.h"

#include "testpeerschild.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace swimonpacing_test {

const std::string deleted = "[SwiMgr] Delete Connection, ConnId ";
const std::string dataMissing = "[Info  ] Data missing at this point ....\r\n";

class SwiMonPacing : public SwiMonBrolTest {
 protected:
  void SetUp() override
  {
    SwiMonBrolTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string binary =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "swimonwriter").string();
    writerPid_ = testpeers__runProgram(binary, testpeers__rootedEnvironment(root_), root_ + "/writer.out");
    ASSERT_GT(writerPid_, 0);
    ASSERT_TRUE(startUp("swimonWriterProc"));
    writer_ = spid("swimonWriterProc");
  }

  void TearDown() override
  {
    if (writerPid_ > 0) testpeers__waitChild(writerPid_, 0);
    SwiMonBrolTest::TearDown();
  }

  // The writer's count of records written once it is done.
  uint32_t write(uint32_t count)
  {
    ExsimBytes request = swimontest__signal(0x7E50, 8);
    swimontest__put32(request, 4, count);
    send(writer_, request);
    return swimontest__word(receive(0x7E51, 60000), 4);
  }

  uint32_t acks()
  {
    send(writer_, swimontest__signal(0x7E52, 8));
    return swimontest__word(receive(0x7E53), 4);
  }

  static std::string line(uint32_t written) { return deleted + swimontest__format(written) + "\r\n"; }

  pid_t writerPid_ = -1;
  uint32_t writer_ = 0;
};

TEST_F(SwiMonPacing, EveryRecordBecomesALineWhileAcknowledged)
{
  const int client = session();
  ASSERT_GE(client, 0);
  // In batches the writer's window always holds: a monitor slowed by a
  // loaded machine would otherwise fall 601 records behind and rightly see
  // the rest dropped.
  const uint32_t batch = 500;
  std::string shown;
  for (uint32_t written = batch; written <= 2000; written += batch) {
    EXPECT_EQ(write(batch), written);
    shown += readUntil(client, line(written), 60000);
  }
  EXPECT_EQ(swimontest__count(shown, deleted), 2000u);
  EXPECT_EQ(swimontest__count(shown, "Data missing"), 0u);
  // 2000 records and the attaches of the writer, the switching process and
  // the DSP manager.
  EXPECT_EQ(acks(), 2003u / 21);
  close(client);
}

TEST_F(SwiMonPacing, AStoppedMonitorGetsSixHundredAndOneThenTheGapMark)
{
  const int client = session();
  ASSERT_GE(client, 0);
  kill(pid_, SIGSTOP);
  EXPECT_EQ(write(700), 700u);
  kill(pid_, SIGCONT);
  const std::string shown = readUntil(client, dataMissing, 30000);
  EXPECT_EQ(swimontest__count(shown, deleted), 601u);
  EXPECT_NE(shown.find(line(601) + dataMissing), std::string::npos);
  EXPECT_EQ(readUntil(client, deleted, 1000), "") << "the rest was dropped";
  // The acknowledgements of those 602 released the writer.
  EXPECT_EQ(write(10), 710u);
  const std::string after = readUntil(client, line(710));
  EXPECT_EQ(swimontest__count(after, deleted), 10u);
  EXPECT_NE(after.find(line(701)), std::string::npos);
  close(client);
}

TEST_F(SwiMonPacing, APingQueuedBehindAFloodIsAnsweredAheadOfIt)
{
  const uint32_t pingSig = 0x1C07, confirmSig = 0x1C08;
  const int client = session();
  ASSERT_GE(client, 0);
  kill(pid_, SIGSTOP);
  EXPECT_EQ(write(600), 600u);
  const size_t confirms = exchange_->received("smUtiWdogProc", confirmSig).size();
  send(monitor_, swimontest__signal(pingSig, 16));
  kill(pid_, SIGCONT);
  // The lines shown by the time the confirmation came.
  std::string shown;
  size_t before = 600;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (shown.find(line(600)) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    const bool confirmed = exchange_->received("smUtiWdogProc", confirmSig).size() > confirms;
    if (confirmed && before == 600) before = swimontest__count(shown, deleted);
    shown += readUntil(client, "", 5);
  }
  EXPECT_EQ(swimontest__count(shown, deleted), 600u);
  EXPECT_EQ(exchange_->received("smUtiWdogProc", confirmSig).size(), confirms + 1);
  // Answered within the first batches, not after the 600 records before it.
  EXPECT_LT(before, 300u);
  close(client);
}

}  // namespace
