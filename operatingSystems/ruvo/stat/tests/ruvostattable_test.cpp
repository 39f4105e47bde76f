// The printed table from status blocks as the server sends them, cut into
// answer chunks: rows, every detail group, the name column and the rules for
// chunks and sub-blocks that do not fit.

#include "support/statblocks.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

namespace ruvostattable_test {

const std::string header = "   PID spid       type    state  queue attach(f/t) hunt  tmo   name\n\n";
const std::string longName = "betaWithAVeryLongNameThatDoesNotFitIntoTheThreadRecord";

// Six threads: the kernel's own process, alpha with a filter of three and a
// timer, two queued signals (one unknown), an attach, two hunts and a timer;
// beta with a long name, supervised and hunted from; gamma with six filter
// numbers; delta with an empty filter; a zombie and an unknown kind.
std::vector<BytesT> scene() {
  return {
      statBlock(20, 64,
                {statSignal(0x10, 0x00030003, 0x5001, 16), statSignal(0x11, 0x00020002, 0xFC, 4),
                 statSignal(0x12, 0x00020002, 0x3000, 8), statSignal(0x14, 0x00020002, 0x3001, 8),
                 statSignal(0x13, 0x00020002, 0xF9, 4)}),
      statBlock(40, 48,
                {statTimeout(0x00020002, 0x41, 0x13, 1234567890ull, 1), statTimeout(0x00020002, 0x42, 0x13, 0, 0)}),
      statBlock(50, 20,
                {statAttach(0x21, 0x11, 0, 0x00020002, 0x00030003), statAttach(0x22, 0x11, 0x7, 0x00020002, 0x00030003)}),
      statBlock(60, 284,
                {statHunt(0x31, 0x12, 0, 0x00020002, 0, "ghost"), statHunt(0x32, 0x14, 0, 0x00020002, 0x00030003, "phantom"),
                 statHunt(0x33, 0x14, 0x9, 0x00020002, 0, "answered")}),
      statBlock(90, 104,
                {statThread(0x00010001, 100, 'c', 'R', "#RUVO#"), statThread(0x00020002, 201, 'l', 'r', "alpha"),
                 statThread(0x00030003, 302, 'l', 'R', longName), statThread(0x00040004, 403, 'L', 'r', "gamma"),
                 statThread(0x00050005, 504, 'r', 'r', "delta"), statThread(0x00060006, 605, 'z', 'x', "zombie"),
                 statThread(0x00070007, 706, 'x', 'R', "odd")}),
      statRecvCtrlBlock(2, 5000, 0x77, {0x1001, 0x1002, 0x1003}),
      statRecvListBlock(2, {0x10, 0x99}),
      statNameBlock(3, longName),
      statRecvCtrlBlock(4, 0, 0, {0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006}),
      statRecvCtrlBlock(5, 0, 0, {}),
      statEndBlock(),
  };
}

const std::string alphaRow = "   201 0x00020002 local   recv   2     1/0         2     1     alpha             \n";
const std::string betaRow = "   302 0x00030003 local   run    0     0/1         1     0     betaWithAVeryLongN\n";
const std::string gammaRow = "   403 0x00040004 link    recv   0     0/0         0     0     gamma             \n";
const std::string deltaRow = "   504 0x00050005 remote  recv   0     0/0         0     0     delta             \n";
const std::string zombieRow = "   605 0x00060006 zombie  ?????  0     0/0         0     0     zombie            \n";
const std::string oddRow = "   706 0x00070007 ??????  run    0     0/0         0     0     odd               \n";
const std::string coreRow = "   100 0x00010001 osCore  run    0     0/0         0     0     #RUVO#            \n";
const std::string anyFilter = "        Filters:\n         recv[any]\n";

TEST(RuvoStatTable, PlainTableSkipsTheKernelCore) {
  const FedS fed = statFeed(scene(), statArgs({}));
  EXPECT_TRUE(fed.ended);
  EXPECT_EQ(fed.out, header + alphaRow + betaRow + gammaRow + deltaRow + zombieRow + oddRow);
  EXPECT_EQ(statFeed(scene(), statArgs({"-s"})).out, fed.out) << "-s changes nothing";
  EXPECT_EQ(statFeed(scene(), statArgs({"-+conn", "10.0.0.1", "41459"})).out, fed.out);
}

TEST(RuvoStatTable, ChunksOfFortyEightAndOfFortyBytesAroundTheirDataReadAlike) {
  const RuvoStatArgsS args = statArgs({"-+", "-a", "-f", "-H", "-q", "-T"});
  const FedS current = statFeed(scene(), args, 48);
  const FedS older = statFeed(scene(), args, 40);
  EXPECT_TRUE(current.ended);
  EXPECT_TRUE(older.ended);
  EXPECT_NE(current.out, header);
  EXPECT_EQ(current.out, older.out);
}

TEST(RuvoStatTable, ExtraOptionsShowTheKernelCore) {
  const FedS fed = statFeed(scene(), statArgs({"-+"}));
  EXPECT_EQ(fed.out, header + coreRow + alphaRow + betaRow + gammaRow + deltaRow + zombieRow + oddRow);
}

TEST(RuvoStatTable, EveryDetailGroup) {
  const FedS fed = statFeed(scene(), statArgs({"-a", "-f", "-H", "-q", "-T"}));
  const std::string expected =
      header + alphaRow +
      "        Attach invoke:\n"
      "         [attaRef:0x00000021 sigNo:0x000000FC   size:    4 supervisor:0x00030003]\n"
      "        Pending hunts:\n"
      "         [huntRef:0x00000031 sigNo:0x00003000   size:    8 owner:0x00020002 .... name:ghost]\n"
      "         [huntRef:0x00000032 sigNo:0x00003001   size:    8 owner:0x00020002 .... name:phantom]\n"
      "        Timer running:\n"
      "         [tmoRef :0x00000041 sigNo:0x000000F9   size:    4   remainTime:       1234 mS]\n"
      "        Filters:   and timeout tmoRef:0x00000077  5000 mS\n"
      "         recv[  3] sigNos 0x00001001 0x00001002 0x00001003\n"
      "        Signal queue:\n"
      "         [position:0000      sigNo:0x00005001   size:   16   from:0x00030003]\n"
      "         [position:0001      error in stat data\n" +
      betaRow +
      "        Attach supervise:\n"
      "         [attaRef:0x00000021 sigNo:0x000000FC   size:    4    invoker:0x00020002]\n"
      "        Pending hunts:\n"
      "         [huntRef:0x00000032 sigNo:0x00003001   size:    8 owner:0x00020002 from name:phantom]\n" +
      anyFilter + gammaRow +
      "        Filters:\n"
      "         recv[  6] sigNos \n"
      "                0         0x00002001\n"
      "                1         0x00002002\n"
      "                2         0x00002003\n"
      "                3         0x00002004\n"
      "                4         0x00002005\n"
      "                5         0x00002006\n" +
      deltaRow + anyFilter + zombieRow + anyFilter + oddRow + anyFilter;
  EXPECT_EQ(fed.out, expected);
}

TEST(RuvoStatTable, CrashTimeLineWidensTheNameColumn) {
  const FedS fed = statFeed(scene(), statArgs({"-f", "-q", "-H", "-s", "-T", "-l", "60"}));
  const std::string betaWide = "   302 0x00030003 local   run    0     0/1         1     0     " + longName +
                               std::string(60 - longName.size(), ' ') + "\n";
  EXPECT_NE(fed.out.find(betaWide), std::string::npos) << fed.out;
  EXPECT_EQ(fed.out.find("Attach"), std::string::npos) << "no -a";
  EXPECT_NE(fed.out.find("Timer running:"), std::string::npos);
  EXPECT_NE(fed.out.find("Signal queue:"), std::string::npos);
  EXPECT_NE(fed.out.find("Pending hunts:"), std::string::npos);
  const FedS narrow = statFeed(scene(), statArgs({"-l", "3"}));
  EXPECT_NE(narrow.out.find("     1     alpha\n"), std::string::npos) << "width 5";
}

TEST(RuvoStatTable, FilterOfEachLength) {
  struct CaseS {
    std::vector<uint32_t> numbers;
    std::string lines;
  };
  const std::vector<CaseS> cases = {
      {{}, "         recv[any]\n"},
      {{0xA}, "         recv[  1]  sigNo 0x0000000A\n"},
      {{0xA, 0xB}, "         recv[  2] sigNos 0x0000000A 0x0000000B\n"},
      {{0xA, 0xB, 0xC}, "         recv[  3] sigNos 0x0000000A 0x0000000B 0x0000000C\n"},
      {{0xA, 0xB, 0xC, 0xD}, "         recv[  4] sigNos 0x0000000A 0x0000000B 0x0000000C 0x0000000D\n"},
      {{0xA, 0xB, 0xC, 0xD, 0xE},
       "         recv[  5] sigNos \n                0         0x0000000A\n                1         0x0000000B\n"
       "                2         0x0000000C\n                3         0x0000000D\n                4         0x0000000E\n"},
  };
  for (const CaseS& c : cases) {
    SCOPED_TRACE(c.numbers.size());
    const FedS fed = statFeed({statBlock(90, 104, {statThread(7, 8, 'l', 'r', "one")}),
                               statRecvCtrlBlock(1, 0, 0, c.numbers), statEndBlock()},
                              statArgs({"-f"}));
    EXPECT_EQ(fed.out, header + "     8 0x00000007 local   recv   0     0/0         0     0     one               \n" +
                           "        Filters:\n" + c.lines);
  }
}

TEST(RuvoStatTable, CountsBeyondTheAttachColumn) {
  std::vector<BytesT> attaches;
  for (uint32_t i = 0; i < 100000; ++i) attaches.push_back(statAttach(i + 1, 0x11, 0, 0x00020002, 0x00030003));
  for (uint32_t i = 0; i < 5; ++i) attaches.push_back(statAttach(i + 1, 0x11, 0, 0x00030003, 0x00020002));
  const FedS fed = statFeed({statBlock(50, 20, attaches),
                             statBlock(90, 104, {statThread(0x00020002, 1, 'l', 'R', "many"),
                                                 statThread(0x00030003, 2, 'l', 'R', "watched")}),
                             statEndBlock()},
                            statArgs({}));
  EXPECT_EQ(fed.out, header + "     1 0x00020002 local   run    0     XXXXX/5     0     0     many              \n" +
                         "     2 0x00030003 local   run    0     5/XXXXX     0     0     watched           \n");
}

TEST(RuvoStatTable, WithoutThreadsBlockOnlyTheHeader) {
  const FedS fed = statFeed({statBlock(20, 64, {}), statRecvCtrlBlock(1, 0, 0, {1}), statEndBlock()}, statArgs({"-f"}));
  EXPECT_TRUE(fed.ended);
  EXPECT_EQ(fed.out, header);
}

TEST(RuvoStatTable, ChunksAndSubBlocksThatDoNotFitAreLeftOut) {
  // A signals block of three chunks whose first chunk is lost: dropped whole,
  // so the queued signal is unknown.
  std::vector<BytesT> signals;
  for (uint32_t i = 0; i < 30; ++i) signals.push_back(statSignal(0x100 + i, 9, 0x6000 + i, 4));
  std::vector<BytesT> chunks = statChunks(statBlock(20, 64, signals));
  ASSERT_EQ(chunks.size(), 3u);
  chunks.erase(chunks.begin());
  // A chunk that claims more data than it carries is dropped as well.
  BytesT liar = statChunks(statBlock(40, 48, {statTimeout(7, 0x41, 0x100, 0, 1)}))[0];
  liar[28] = 0xFF;
  chunks.push_back(liar);
  std::vector<BytesT> tail = {statRecvCtrlBlock(1, 0, 0, {0x42}),  // before the threads block
                              statBlock(90, 104, {statThread(7, 8, 'l', 'r', "one")}),
                              statRecvListBlock(1, {0x101}),
                              statRecvCtrlBlock(2, 0, 0, {0x43}),  // index outside the block
                              statEndBlock()};
  for (const BytesT& block : tail) {
    for (BytesT& chunk : statChunks(block)) chunks.push_back(std::move(chunk));
  }
  const FedS fed = statFeedChunks(chunks, statArgs({"-f", "-q", "-T"}));
  EXPECT_TRUE(fed.ended);
  EXPECT_EQ(fed.out, header + "     8 0x00000007 local   recv   1     0/0         0     0     one               \n" +
                         anyFilter + "        Signal queue:\n         [position:0000      error in stat data\n");
}

TEST(RuvoStatTable, TextLinesAreMutedAndEndOfTextEndsTheLoop) {
  BytesT text(60, 0);
  text[0] = 221;
  text[4] = 16;
  std::memcpy(text.data() + 40, "some text", 9);
  BytesT end(48, 0);
  end[0] = 221;
  end[4] = 17;
  const FedS fed = statFeedChunks({text, end, statEndBlock()}, statArgs({}));
  EXPECT_TRUE(fed.ended);
  EXPECT_EQ(fed.out, "");
}

}  // namespace
