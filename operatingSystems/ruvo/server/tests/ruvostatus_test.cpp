// The status service through the real server: signal 220 to "#RUVO#" is
// answered with status blocks in 221 chunks; requests it cannot read are
// ignored.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"

namespace ruvostatus_test {

constexpr uint32_t kRuvoSpid = 0x01000001;  // "#RUVO#", opened before the first process
constexpr uint32_t kMoreChunks = 0x33445501;
constexpr uint32_t kLastChunk = 0x33445502;

uint32_t word(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

struct Chunk {
  uint32_t mark, total, type, offset, length;
  std::vector<uint8_t> head;  // bytes 8..39
};

// The blocks of one status answer in arrival order, each put together from
// its chunks; the chunks of each block are kept too.
struct StatusAnswer {
  std::vector<std::vector<uint8_t>> blocks;
  std::vector<std::vector<Chunk>> chunks;

  const std::vector<uint8_t>* block(uint32_t type) const {
    for (const auto& b : blocks) {
      if (word(b, 4) == type) return &b;
    }
    return nullptr;
  }
};

bool readStatus(RuvoRawClientC& client, uint32_t spid, StatusAnswer& answer) {
  std::vector<uint8_t> block;
  std::vector<Chunk> chunks;
  for (;;) {
    RuvoTestSignalS got;
    if (!ruvoTest__receive(client, spid, got)) return false;
    EXPECT_EQ(221u, got.sigNo);
    EXPECT_EQ(kRuvoSpid, got.from);
    EXPECT_EQ(0x80000u | 0x10000u, got.rec.sig.flags);
    const std::vector<uint8_t>& s = got.bytes;
    if (s.size() < 48) return false;
    Chunk chunk{word(s, 4), word(s, 8), word(s, 12), word(s, 24), word(s, 28),
                std::vector<uint8_t>(s.begin() + 8, s.begin() + 40)};
    EXPECT_EQ(s.size(), 48 + chunk.length) << "a chunk is its data length and 48 bytes";
    EXPECT_EQ(got.rec.sig.sigSize, s.size());
    if (chunk.offset == 0) block.assign(chunk.total, 0);
    if (chunk.offset + chunk.length > block.size() || 40 + chunk.length > s.size()) return false;
    std::memcpy(block.data() + chunk.offset, s.data() + 40, chunk.length);
    chunks.push_back(chunk);
    if (chunk.mark != kLastChunk) continue;
    answer.blocks.push_back(block);
    answer.chunks.push_back(chunks);
    chunks.clear();
    if (word(block, 4) == 99) return true;
  }
}

// Every chunk carries the block's head with its own offset and length in
// words 6 and 7; the block goes out in pieces of 800 bytes, in order, only
// the last marked so.
void expectChunksOf(const std::vector<uint8_t>& block, const std::vector<Chunk>& chunks) {
  ASSERT_EQ(std::max<size_t>(1, (block.size() + 799) / 800), chunks.size());
  for (size_t i = 0; i < chunks.size(); ++i) {
    const Chunk& chunk = chunks[i];
    EXPECT_EQ(i * 800, chunk.offset);
    EXPECT_EQ(std::min<size_t>(800, block.size() - i * 800), chunk.length);
    EXPECT_EQ(i + 1 == chunks.size() ? kLastChunk : kMoreChunks, chunk.mark);
    EXPECT_EQ(block.size(), chunk.total);
    EXPECT_EQ(word(block, 4), chunk.type);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 16, chunk.head.begin())) << "head bytes 0..15";
    EXPECT_TRUE(std::equal(block.begin() + 24, block.begin() + 32, chunk.head.begin() + 24)) << "head bytes 24..31";
  }
}

std::vector<uint8_t> request(uint32_t kind, size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t words[5] = {220, kind, 0x310000, 0, 0};
  std::memcpy(bytes.data(), words, std::min(size, sizeof words) );
  return bytes;
}

class RuvoStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    client = ruvoTest__module(server, "statmod");
    ASSERT_TRUE(client);
    asker = client->openProcess("asker");
    ASSERT_NE(0u, asker);
  }
  // Sends the request bytes (signal number included) to "#RUVO#".
  void ask(const std::vector<uint8_t>& bytes) {
    uint32_t sigNo = 0;
    std::memcpy(&sigNo, bytes.data(), std::min<size_t>(4, bytes.size()));
    std::vector<uint8_t> rest(bytes.size() > 4 ? bytes.begin() + 4 : bytes.end(), bytes.end());
    ASSERT_TRUE(client->sendCopied(CS_SEND_NOWAIT, asker, kRuvoSpid, sigNo, rest));
  }

  // The name trees' listing goes to the system-log copy.
  static RuvoServerOptionsS treesTraced() {
    RuvoServerOptionsS options;
    options.printChannels = "print 0x32 syslog\n";
    return options;
  }

  RuvoServerProcessC server{treesTraced()};
  std::unique_ptr<RuvoRawClientC> client;
  uint32_t asker = 0;
};

TEST_F(RuvoStatusTest, StatisticsCarryTheModulesAndTheProcessTableInChunksOf800Bytes) {
  // Enough processes for a process block of several chunks, one with a name
  // that does not fit its record, one waiting with a filter, one with a
  // queued signal.
  std::vector<uint32_t> spids;
  for (int i = 0; i < 20; ++i) spids.push_back(client->openProcess(("p" + std::to_string(i)).c_str()));
  std::string longName(60, 'n');
  uint32_t longSpid = client->openProcess(longName.c_str());
  ASSERT_TRUE(client->receiveRequest(spids[3], -1, {0x1234, 0x5678}));
  ASSERT_TRUE(client->sendCopied(CS_SEND_NOWAIT, asker, spids[5], 0x4321, std::vector<uint8_t>(12, 7)));

  ask(request(1, 48));
  StatusAnswer answer;
  ASSERT_TRUE(readStatus(*client, asker, answer));

  std::vector<uint32_t> types;
  for (const auto& b : answer.blocks) types.push_back(word(b, 4));
  std::vector<uint32_t> expectedTypes = {10, 30, 20, 40, 50, 60, 90, 91, 93, 92, 99};
  EXPECT_EQ(expectedTypes, types);
  for (size_t i = 0; i < answer.blocks.size(); ++i) expectChunksOf(answer.blocks[i], answer.chunks[i]);

  const std::vector<uint8_t>& modules = *answer.block(10);
  ASSERT_EQ(1u, word(modules, 28));
  EXPECT_EQ(32u + 2 * 64, modules.size());
  EXPECT_EQ(client->moduleRef(), word(modules, 32));
  EXPECT_STREQ("statmod", reinterpret_cast<const char*>(modules.data() + 32 + 26));

  // Processes newest first, "#RUVO#" last.
  const std::vector<uint8_t>& processes = *answer.block(90);
  uint32_t count = word(processes, 28);
  ASSERT_EQ(23u, count);
  EXPECT_EQ(32u + (count + 1) * 104, processes.size());
  std::map<uint32_t, const uint8_t*> bySpid;
  for (uint32_t i = 0; i < count; ++i) bySpid[word(processes, 32 + i * 104 + 32)] = processes.data() + 32 + i * 104;
  const uint8_t* first = processes.data() + 32;
  const uint8_t* last = processes.data() + 32 + (count - 1) * 104;
  EXPECT_EQ(longSpid, word(processes, 32 + 32));
  EXPECT_EQ(0u, word(processes, 32)) << "a long name is not in the record";
  EXPECT_EQ('l', char(first[52]));
  EXPECT_EQ(kRuvoSpid, word(processes, 32 + (count - 1) * 104 + 32));
  EXPECT_EQ('c', char(last[52]));
  EXPECT_STREQ("#RUVO#", reinterpret_cast<const char*>(last + 54));
  ASSERT_TRUE(bySpid.count(spids[3]));
  EXPECT_EQ('r', char(bySpid[spids[3]][53]));
  EXPECT_STREQ("p3", reinterpret_cast<const char*>(bySpid[spids[3]] + 54));
  EXPECT_EQ(client->moduleRef(), word(processes, 32 + 48));

  EXPECT_LT(1u, answer.chunks[6].size()) << "the process block takes several chunks";

  const std::vector<uint8_t>& timers = *answer.block(40);
  EXPECT_EQ(80u, timers.size()) << "no timers: a head and one zero record";
  EXPECT_EQ(0u, word(timers, 28));

  const std::vector<uint8_t>& name = *answer.block(91);
  EXPECT_EQ(1u, word(name, 24)) << "the long-named process is the first record";
  EXPECT_EQ(36u + 61, name.size());
  EXPECT_EQ(longName, std::string(reinterpret_cast<const char*>(name.data() + 34)));

  const std::vector<uint8_t>& receive = *answer.block(92);
  EXPECT_EQ(2u, word(receive, 28));
  EXPECT_EQ(0x1234u, word(receive, 40));
  EXPECT_EQ(0x5678u, word(receive, 44));

  const std::vector<uint8_t>& queue = *answer.block(93);
  uint32_t queuedAt = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (word(processes, 32 + i * 104 + 32) == spids[5]) queuedAt = i + 1;
  }
  EXPECT_EQ(queuedAt, word(queue, 24)) << "the queue names its process's record";
  ASSERT_EQ(1u, word(queue, 28));
  EXPECT_EQ(32u + 2 * 48, queue.size());
  ifSignal queued{};
  std::memcpy(&queued, queue.data() + 32 + 16, sizeof queued);
  EXPECT_EQ(0x4321u, queued.sigNo);

  const std::vector<uint8_t>& end = *answer.block(99);
  EXPECT_EQ(32u, end.size());
}

TEST_F(RuvoStatusTest, EveryStatisticsRequestListsTheNameTreeAndTheTreeOfWaitingHunts) {
  ASSERT_NE(0u, client->openProcess("alpha"));
  ASSERT_TRUE(client->hunt(CS_HUNT_NOWAIT, asker, "ghost", ruvoRaw__refSig(251)));
  for (int i = 0; i < 2; ++i) {
    ask(request(1, 48));
    StatusAnswer answer;
    ASSERT_TRUE(readStatus(*client, asker, answer));
  }
  // Names in tree order (shorter first), with their depth and number of spids.
  const std::string log = server.syslogText();
  const std::vector<std::string> lines = {"level= 1     1 alpha", "level= 0     1 asker", "level= 1     1 #RUVO#",
                                          "level= 0     1 ghost"};
  size_t at = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& line : lines) {
      at = log.find(line, at);
      ASSERT_NE(std::string::npos, at) << "pass " << pass << ": " << line << "\n" << log;
    }
  }
  EXPECT_EQ(std::string::npos, log.find(lines.back(), at + 1)) << "one listing per request";
}

TEST_F(RuvoStatusTest, RequestsItCannotReadAreIgnoredAndTheServerAnswersTheNextOne) {
  const std::vector<std::vector<uint8_t>> ignored = {
      request(1, 4),   // the number alone
      request(1, 7),   // a request word cut short
      request(2, 12),  // a memory overview without its three words
      request(3, 48),  // an unknown request
  };
  for (const auto& bytes : ignored) ask(bytes);
  RuvoRawMessageS unexpected;
  ASSERT_TRUE(client->receiveRequest(asker, 300));
  RuvoRawMessageS answer;
  EXPECT_EQ(RuvoRawResultE::ok, client->waitFor(SC_RECEIVE_TMO, answer, testwait__patienceMs));
  ASSERT_TRUE(server.alive());

  ask(request(1, 8));
  StatusAnswer status;
  EXPECT_TRUE(readStatus(*client, asker, status));
}

TEST_F(RuvoStatusTest, MemoryOverviewSendsEachModuleItsJobAndNoChunks) {
  auto other = ruvoTest__module(server, "othermod");
  ASSERT_TRUE(other);
  ask(request(2, 48));
  for (RuvoRawClientC* c : {client.get(), other.get()}) {
    ruvoScDoJobRec job{};
    ASSERT_TRUE(ruvoTest__await(*c, SC_DO_JOB, job));
    EXPECT_EQ(c->moduleRef(), job.moduleRef);
    EXPECT_EQ(1u, job.jobNo);
    EXPECT_EQ(0x310000u, job.value[0]);
  }
  ASSERT_TRUE(client->receiveRequest(asker, 300));
  RuvoRawMessageS answer;
  EXPECT_EQ(RuvoRawResultE::ok, client->waitFor(SC_RECEIVE_TMO, answer, testwait__patienceMs));
}

}  // namespace
