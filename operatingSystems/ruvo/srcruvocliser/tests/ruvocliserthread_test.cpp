#include "support/cliserTestSupport.h"
#include "ruvocliserprint.h"
#include "ruvocliserthread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ruvocliserthread_test {

std::string expectedTag(const char* name) {
  char tag[32];
  std::snprintf(tag, sizeof tag, "[%s][%05u]", name, unsigned(getpid()) % 100000);
  return tag;
}

TEST(ThreadRegistry, ModuleNameIsSetOncePaddedOrCut) {
  ruvocliserthread__client_open();
  EXPECT_STREQ(ruvocliserthread__moduleName(), "wxyz1234");
  EXPECT_STREQ(ruvocliserthread__dataPtr->tag, "[        ][     ]");
  ruvocliserthread__setModuleName("abc");
  EXPECT_STREQ(ruvocliserthread__moduleName(), "abc     ");
  EXPECT_STREQ(ruvocliserthread__dataPtr->process->tag, expectedTag("abc     ").c_str());
  ruvocliserthread__setModuleName("other");
  EXPECT_STREQ(ruvocliserthread__moduleName(), "abc     ");
}

TEST(ThreadRegistry, LongModuleNameIsCutToEight) {
  ruvocliserthread__server_open();
  ruvocliserthread__setModuleName("crSwiContProc");
  EXPECT_STREQ(ruvocliserthread__moduleName(), "crSwiCon");
  EXPECT_EQ(ruvocliserthread__dataPtr->kind, 'S');
  EXPECT_EQ(ruvocliserthread__dataPtr->lockMarker, 'N');
}

TEST(ThreadRegistry, StampWritesElapsedTexts) {
  ruvocliserthread__client_open();
  ruvocliserthread__Data* data = ruvocliserthread__dataPtr;
  EXPECT_EQ(data->kind, 'C');
  EXPECT_EQ(data->lockMarker, 'Y');
  EXPECT_STREQ(data->secText, "         0");
  ruvocliserthread__stampAt(data->startNs + 5123456789ULL);
  EXPECT_EQ(data->elapsedNs, 5123456789ULL);
  EXPECT_STREQ(data->secText, "         5");
  EXPECT_STREQ(data->nsText, "123456789");
  struct Case {
    uint64_t elapsedNs;
    const char* secText;
    const char* nsText;
  };
  const Case cases[] = {
      {0, "         0", "000000000"},
      {7, "         0", "000000007"},
      {1000000000ULL, "         1", "000000000"},
      {9999999999999999999ULL, "9999999999", "999999999"},
      {10000000000000000000ULL, "         0", "000000000"},
  };
  for (const Case& c : cases) {
    ruvocliserthread__stampAt(data->startNs + c.elapsedNs);
    EXPECT_STREQ(data->secText, c.secText) << c.elapsedNs;
    EXPECT_STREQ(data->nsText, c.nsText) << c.elapsedNs;
  }
}

TEST(ThreadRegistry, CloseFreesTheSlotAndRegisteringTwiceKeepsOne) {
  ruvocliserthread__server_open();
  ruvocliserthread__Data* first = ruvocliserthread__dataPtr;
  ruvocliserthread__server_open();
  EXPECT_EQ(ruvocliserthread__dataPtr, first);
  for (int round = 0; round < 10; ++round) {
    std::thread([] {
      ruvocliserthread__server_open();
      EXPECT_EQ(ruvocliserthread__dataPtr->slot, 1u);
      ruvocliserthread__close();
      EXPECT_EQ(ruvocliserthread__dataPtr, nullptr);
    }).join();
  }
}

TEST(ThreadRegistryDeathTest, FullTableEndsTheProgram) {
  const struct {
    void (*open)();
    uint32_t slots;
  } kinds[] = {{ruvocliserthread__server_open, 4}, {ruvocliserthread__client_open, 1024}};
  for (const auto& kind : kinds) {
    EXPECT_DEATH(
        {
          // Threads that end without closing keep their slots.
          for (uint32_t i = 0; i < kind.slots; ++i) std::thread(kind.open).join();
          std::fprintf(stderr, "table full\n");
          std::thread(kind.open).join();
        },
        "table full");
  }
}

TEST(ThreadRegistryDeathTest, UnregisteredStampEndsTheProgram) { EXPECT_DEATH(ruvocliserthread__stamp(), ""); }

TEST(ThreadRegistry, NewPrintDataReachesOtherThreadsAtTheirNextStamp) {
  TempDir dir;
  ruvocliserthread__client_open();
  ruvocliserthread__Data* other = nullptr;
  bool registered = false, read = false;
  std::mutex mutex;
  std::condition_variable changed;
  std::thread worker([&] {
    ruvocliserthread__client_open();
    std::unique_lock<std::mutex> lock(mutex);
    other = ruvocliserthread__dataPtr;
    registered = true;
    changed.notify_all();
    changed.wait(lock, [&] { return read; });
    ruvocliserthread__stamp();
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return registered; });
    // A later thread starts with every channel off.
    EXPECT_EQ(other->printData.func['A'], nullptr);
    EXPECT_EQ(other->printData.func[0xFF], nullptr);
    writeFile(dir / "chan.txt", "print 0x41 file\n");
    FILE* file = std::fopen((dir / "chan.txt").c_str(), "r");
    ruvocliserprint__read_ConfigFile("tester", file, "chan.txt");
    std::fclose(file);
    EXPECT_EQ(other->pendingUpdates, 1u);
    EXPECT_EQ(other->printData.func['A'], nullptr);
    read = true;
    changed.notify_all();
  }
  worker.join();
  EXPECT_EQ(other->pendingUpdates, 0u);
  EXPECT_EQ(other->printData.flags['A'], ruvocliserprint__flagFile);
  EXPECT_EQ(other->printData.updateNo, ruvocliserthread__dataPtr->printData.updateNo);
  EXPECT_EQ(ruvocliserthread__dataPtr->printData.flags['A'], ruvocliserprint__flagFile);
}

}  // namespace
