#include "ruvoCliSerConfig.h"
#include "ruvoclisermemory.h"
#include "ruvoclisermemoryblock.h"
#include "ruvocliserthread.h"
#include "support/cliserTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <thread>

namespace ruvoclisermemory_test {

using ruvoclisermemory::BlockHeader;

const int module = ruvoclisermemory__moduleServer;

BlockHeader* headerOf(void* p) { return static_cast<BlockHeader*>(p) - 1; }

size_t blockLength(void* p) {
  BlockHeader* block = headerOf(p);
  return size_t(block->endMark - reinterpret_cast<unsigned char*>(block)) + 8;
}

void printFatalText(const char*, int, int, int, const char* text) { std::fprintf(stderr, "fatal: %s\n", text); }

TEST(ModuleMemory, SizeClassesLeaveAtLeastOneSpareByte) {
  const struct {
    size_t size;
    int pool;
    size_t blockLength;
  } cases[] = {{1, 13, 128}, {39, 13, 128}, {40, 12, 256}, {524199, 1, 524288}, {524200, 0, 524289}};
  ruvoclisermemory__init(0, module, nullptr, nullptr, nullptr);
  for (const auto& c : cases) {
    void* p = ruvoclisermemory__malloc("here.cpp", 10, module, c.size);
    EXPECT_EQ(headerOf(p)->pool, c.pool) << c.size;
    EXPECT_EQ(blockLength(p), c.blockLength) << c.size;
    EXPECT_EQ(headerOf(p)->size, c.size);
    EXPECT_TRUE(ruvoclisermemory::endMarkHolds(headerOf(p)));
    ruvoclisermemory__free("here.cpp", 11, module, &p);
    EXPECT_EQ(p, nullptr);
  }
}

TEST(ModuleMemory, ReleasedBlocksComeBackInReleaseOrder) {
  ruvoclisermemory__init(1, ruvoclisermemory__moduleClient, nullptr, nullptr, nullptr);
  void* blocks[3];
  for (void*& p : blocks) p = ruvoclisermemory__malloc("a.cpp", 1, ruvoclisermemory__moduleClient, 100);
  void* const first = blocks[0];
  void* const second = blocks[1];
  void* const third = blocks[2];
  for (int i : {1, 0, 2}) ruvoclisermemory__free("a.cpp", 2, ruvoclisermemory__moduleClient, &blocks[i]);
  for (void* expected : {second, first, third}) {
    void* p = ruvoclisermemory__malloc("a.cpp", 3, ruvoclisermemory__moduleClient, 90);
    EXPECT_EQ(p, expected);
  }
}

TEST(ModuleMemory, CallocZeroesAndNullReleasesChangeNothing) {
  ruvoclisermemory__init(1, ruvoclisermemory__moduleClient, nullptr, nullptr, nullptr);
  void* reused = ruvoclisermemory__malloc("a.cpp", 1, ruvoclisermemory__moduleClient, 64);
  std::memset(reused, 0x5A, 64);
  ruvoclisermemory__free("a.cpp", 2, ruvoclisermemory__moduleClient, &reused);
  ruvoclisermemory__free("a.cpp", 3, ruvoclisermemory__moduleClient, nullptr);
  ruvoclisermemory__free("a.cpp", 4, ruvoclisermemory__moduleClient, &reused);
  auto* p = static_cast<unsigned char*>(ruvoclisermemory__calloc("a.cpp", 5, ruvoclisermemory__moduleClient, 8, 8));
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0) << i;
}

class MemoryReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvocliserthread__server_open();
    ruvocliserthread__setModuleName("mem test");
    ruvoCliSerConfig__MemmoryDir = strdup((dir / "D-memory").c_str());
    ruvoclisermemory__init(0, module, nullptr, nullptr, nullptr);
  }
  std::vector<std::string> reportLines() {
    std::vector<std::string> lines;
    std::string content = readFile(dir / "D-memory/memtest.txt");
    for (size_t start = 0, end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(content.substr(start, end - start));
    }
    return lines;
  }
  static std::string blockLine(const std::vector<std::string>& lines, void* p) {
    char address[32];
    std::snprintf(address, sizeof address, "0x%016lX", (unsigned long)uintptr_t(p));
    for (const std::string& line : lines) {
      if (line.find(address) != std::string::npos) return line;
    }
    return "";
  }
  TempDir dir;
};

TEST_F(MemoryReport, DamagedEndMarkShowsAsExclamationMark) {
  void* intact = ruvoclisermemory__malloc("intact.cpp", 21, module, 16);
  auto* damaged = static_cast<unsigned char*>(ruvoclisermemory__malloc("damaged.cpp", 22, module, 16));
  damaged[128 - 80 - 8] ^= 0xFF;  // first byte of the end mark of its 128-byte block

  ruvoclisermemory__ctrl("t.cpp", 1, module, ruvoclisermemory__ctrlFileKeyB | ruvoclisermemory__ctrlAllBlocks, 0, 0);

  const std::vector<std::string> lines = reportLines();
  ASSERT_GE(lines.size(), 13u);
  EXPECT_EQ(lines[0], "");
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"( +\d+\.\d{9} allocCounter=\d+  allocCounterInternal=2)")))
      << lines[1];
  EXPECT_EQ(lines[3], "column 1: time in secs.nanosecs since system start");
  EXPECT_EQ(lines[9], "column 7: endmark - if ok then + otherwise ! ");
  EXPECT_EQ(lines[10], "column 8: alloced from file:line ");
  EXPECT_TRUE(std::regex_match(blockLine(lines, intact),
                               std::regex(R"( +\d+\.\d{9} 0x[0-9A-F]{16} 01  1 13       16 \+ \(intact\.cpp:21\) )")))
      << blockLine(lines, intact);
  EXPECT_NE(blockLine(lines, damaged).find("       16 ! (damaged.cpp:22) "), std::string::npos)
      << blockLine(lines, damaged);
}

TEST_F(MemoryReport, MarkersSelectTheListedBlocks) {
  void* old = ruvoclisermemory__malloc("old.cpp", 1, module, 16);
  ruvoclisermemory__ctrl("t.cpp", 1, module, ruvoclisermemory__ctrlClearMarkers, 0, 0);
  void* fresh = ruvoclisermemory__malloc("fresh.cpp", 2, module, 16);
  ruvoclisermemory__ctrl("t.cpp", 1, module, ruvoclisermemory__ctrlFileKeyB, 1, 0);
  EXPECT_EQ(blockLine(reportLines(), old), "");
  EXPECT_NE(blockLine(reportLines(), fresh), "");

  // Marker 1 becomes 7; the do-job message carries flags, b and c at bytes 56, 60 and 64.
  unsigned char message[72] = {};
  const uint32_t flags = ruvoclisermemory__ctrlReplaceMarker | ruvoclisermemory__ctrlFileKeyC;
  const int32_t b = 1, c = 7;
  std::memcpy(message + 56, &flags, 4);
  std::memcpy(message + 60, &b, 4);
  std::memcpy(message + 64, &c, 4);
  ruvoclisermemory__doJobMemcheck(module, message, sizeof message);
  EXPECT_EQ(headerOf(fresh)->marker, 7);
  EXPECT_NE(blockLine(reportLines(), fresh).find(" 07 "), std::string::npos);
  EXPECT_EQ(blockLine(reportLines(), old), "");

  ruvoclisermemory__doJobMemcheck(module, message, 67);  // too short: ignored
  EXPECT_EQ(headerOf(fresh)->marker, 7);
}

TEST_F(MemoryReport, AThreadThatWroteAReportLeavesNoLineBufferBehind) {
  const auto report = [] {
    ruvoclisermemory__ctrl("t.cpp", 1, module, ruvoclisermemory__ctrlFileKeyB | ruvoclisermemory__ctrlAllBlocks, 0, 0);
  };
  ruvoclisermemory__malloc("kept.cpp", 3, module, 16);
  report();  // the report file's name is made once per program
  const int32_t before = ruvoclisermemory::allocCounter();
  std::thread(report).join();
  EXPECT_FALSE(reportLines().empty());
  EXPECT_EQ(ruvoclisermemory::allocCounter(), before);
}

TEST(ModuleMemoryDeathTest, InvalidModuleAndSizeAreFatal) {
  ruvoclisermemory__init(0, 3, printFatalText, nullptr, nullptr);
  EXPECT_DEATH(ruvoclisermemory__malloc("a.cpp", 1, 12, 8), "");
  EXPECT_DEATH(ruvoclisermemory__malloc("a.cpp", 1, 3, 0x10000001), "fatal: malloc: size too large");
  EXPECT_DEATH(ruvoclisermemory__calloc("a.cpp", 1, 3, 0x10000, 0x10000), "fatal: malloc: size too large");
}

TEST(ModuleMemory, CountedAllocationsAndOriginPrefix) {
  void* counted = ruvoclisermemory__CLIB_malloc(10);
  EXPECT_EQ(ruvoclisermemory::allocCounter(), 1);
  ruvoclisermemory__CLIB_free(nullptr);
  ruvoclisermemory__CLIB_free(counted);
  EXPECT_EQ(ruvoclisermemory::allocCounter(), 0);

  auto* p = static_cast<unsigned char*>(ruvoclisermemory__csMalloc("origin.cpp", 77, 5, 10));
  const char* file;
  int32_t line, tag;
  std::memcpy(&file, p - 16, 8);
  std::memcpy(&line, p - 8, 4);
  std::memcpy(&tag, p - 4, 4);
  EXPECT_STREQ(file, "origin.cpp");
  EXPECT_EQ(line, 77);
  EXPECT_EQ(tag, 5);
  ruvoclisermemory__csFree("origin.cpp", 78, 5, p);
  ruvoclisermemory__csFree("origin.cpp", 79, 5, nullptr);
}

}  // namespace
