// Signal buffer pools, without a kernel server: the calling thread gets an
// endpoint record of its own, as the reader thread has.

#include "ruvolibbuffer.h"

#include "ruvoCliSerConfig.h"
#include "ruvocliserthread.h"
#include "ruvoclisermemory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ruvolibbuffer_test {

class RuvolibBufferPools : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvocliserthread__client_open();
    ruvocliserthread__setModuleName("bufTest");
    ruvoclisermemory__init(1, ruvolib__module, nullptr, nullptr, nullptr);
    ruvolibbuffer__init(nullptr, ruvolib__module);
    me = ruvolibendpoint__new(ruvolib__module, 0);
    me->spid = 0x00010002;
    ruvolib__threadPtr = me;
  }

  void* alloc(uint32_t size, uint32_t sigNo = 7) { return ruvo__allocFL("test.cpp", 1, me, size, sigNo); }
  void release(void* user) { ruvo__free_bufFL("test.cpp", 2, me, &user); }
  static uint32_t poolSize(const void* user) {
    static const uint32_t sizes[] = {32, 96, 232, 416, 1680, 5120, 16415, 64000};
    return sizes[ruvolibbuffer__header(const_cast<void*>(user))->pool];
  }

  RuvoLibEndpoint* me = nullptr;
};

TEST_F(RuvolibBufferPools, SizeSelectsTheFirstPoolThatHoldsItRoundedUpToEight) {
  const struct {
    uint32_t size;
    uint32_t pool;
  } cases[] = {{4, 32}, {32, 32}, {33, 96}, {16408, 16415}, {16409, 64000}, {16415, 64000}, {64000, 64000}};
  for (const auto& c : cases) {
    void* user = alloc(c.size);
    ASSERT_NE(user, nullptr) << c.size;
    EXPECT_EQ(poolSize(user), c.pool) << c.size;
    release(user);
  }
  EXPECT_EQ(alloc(64001), nullptr);
}

TEST_F(RuvolibBufferPools, NewBufferIsZeroFilledWithNumberHeaderAndEndMark) {
  void* first = alloc(40, 0x1234);
  std::memset(first, 0x55, 40);
  release(first);
  uint8_t* user = static_cast<uint8_t*>(alloc(40, 0x4711));
  ruvolibbuffer__Header* header = ruvolibbuffer__header(user);
  uint32_t word;
  std::memcpy(&word, user, 4);
  EXPECT_EQ(word, 0x4711u);
  for (int i = 4; i < 40; ++i) EXPECT_EQ(user[i], 0) << i;
  EXPECT_EQ(user[40], 0xEE);
  EXPECT_EQ(*header->guard, 0xFF);
  EXPECT_EQ(header->userSize, 40u);
  EXPECT_EQ(header->sigNo, 0x4711u);
  EXPECT_EQ(header->holder, 'u');
  EXPECT_EQ(header->kind, '-');
  EXPECT_EQ(header->transfer, '-');
  EXPECT_EQ(header->ownerSpid, me->spid);
  EXPECT_EQ(header->senderSpid, me->spid);
  EXPECT_STREQ(header->file, "test.cpp");
  release(user);
}

TEST_F(RuvolibBufferPools, FreedBlocksAndIdsAreReusedOldestFirst) {
  void* a = alloc(100);
  void* b = alloc(100);
  const uint32_t idA = ruvolibbuffer__header(a)->bufferId;
  void* keepA = a;
  void* keepB = b;
  release(a);
  release(b);
  EXPECT_EQ(alloc(100), keepA);
  EXPECT_EQ(alloc(100), keepB);  // ids 3 and 4
  // Ids 1..8 first; a freed id comes back after the ids never given out and
  // after all freed before it, with the same index and the next generation.
  EXPECT_EQ(idA, 0x00010001u);
  for (int i = 0; i < 4; ++i) alloc(100);  // ids 5 to 8
  EXPECT_EQ(ruvolibbuffer__header(alloc(100))->bufferId, 0x00020001u);
  EXPECT_EQ(ruvolibbuffer__header(alloc(100))->bufferId, 0x00020002u);
  const uint32_t grown = ruvolibbuffer__header(alloc(100))->bufferId;
  EXPECT_EQ(grown, 0x00010009u) << "the table grows by 8 entries";
}

TEST_F(RuvolibBufferPools, IdGenerationWrapsFromFFFFToOne) {
  // With nothing else in use the ids cycle through the first 8 entries.
  std::vector<uint32_t> generationsOfIndex1;
  while (generationsOfIndex1.size() < 0x10000) {
    void* user = alloc(8);
    const uint32_t id = ruvolibbuffer__header(user)->bufferId;
    if ((id & 0xFFFF) == 1) generationsOfIndex1.push_back(id >> 16);
    release(user);
  }
  EXPECT_EQ(generationsOfIndex1[0], 1u);
  EXPECT_EQ(generationsOfIndex1[0xFFFE], 0xFFFFu);
  EXPECT_EQ(generationsOfIndex1[0xFFFF], 1u);
}

TEST_F(RuvolibBufferPools, ByIdFindsOnlyLiveBuffersAtTheirAddress) {
  void* user = alloc(50);
  const uint32_t id = ruvolibbuffer__header(user)->bufferId;
  const uint64_t address = reinterpret_cast<uint64_t>(user);
  EXPECT_EQ(ruvolibbuffer__byId(id, address), ruvolibbuffer__header(user));
  EXPECT_EQ(ruvolibbuffer__byId(id, address + 8), nullptr);
  EXPECT_EQ(ruvolibbuffer__byId(id + 0x10000, address), nullptr) << "stale generation";
  EXPECT_EQ(ruvolibbuffer__byId(0x00010063, address), nullptr) << "index outside the table";
  release(user);
  EXPECT_EQ(ruvolibbuffer__byId(id, address), nullptr) << "freed";
}

TEST_F(RuvolibBufferPools, SizeChangeStaysInPlaceOrMovesKeepingTheBytes) {
  void* user = alloc(20);
  std::memset(static_cast<uint8_t*>(user) + 4, 0x33, 16);
  void* before = user;
  ASSERT_EQ(ruvo__set_sigsize(me, &user, 30), 0);
  EXPECT_EQ(user, before);
  EXPECT_EQ(ruvo__sigsize(me, &user), 30u);
  EXPECT_EQ(static_cast<uint8_t*>(user)[30], 0xEE);
  EXPECT_EQ(static_cast<uint8_t*>(user)[20], 'f');

  void* moved = alloc(20, 9);
  std::memset(static_cast<uint8_t*>(moved) + 4, 0x44, 16);
  void* old = moved;
  ASSERT_EQ(ruvo__set_sigsize(me, &moved, 40), 0);
  EXPECT_NE(moved, old);
  EXPECT_EQ(poolSize(moved), 96u);
  const uint8_t* bytes = static_cast<uint8_t*>(moved);
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  EXPECT_EQ(word, 9u);
  for (int i = 4; i < 20; ++i) EXPECT_EQ(bytes[i], 0x44);
  for (int i = 20; i < 40; ++i) EXPECT_EQ(bytes[i], 0);
  EXPECT_EQ(ruvo__set_sigsize(me, &moved, 64001), -1);
  release(moved);
  release(user);
}

TEST_F(RuvolibBufferPools, SenderNeedsABufferAndTheOwnHandle) {
  void* user = alloc(8);
  EXPECT_EQ(ruvo__sender(me, &user), me->spid);
  errno = 0;
  void* none = nullptr;
  EXPECT_EQ(ruvo__sender(me, &none), 0u);
  EXPECT_EQ(errno, EFAULT);
  RuvoLibEndpoint other{};
  errno = 0;
  EXPECT_EQ(ruvo__sender(&other, &user), 0u);
  EXPECT_EQ(errno, EFAULT);
  release(user);
}

TEST_F(RuvolibBufferPools, ReportShowsClosedOwnersBuffers) {
  const std::string dir = std::filesystem::temp_directory_path() / ("rvbuf" + std::to_string(getpid()));
  std::filesystem::create_directory(dir);
  ruvoCliSerConfig__LibStatDir = strdup(dir.c_str());
  void* held = alloc(20, 0x77);
  void* other = alloc(20, 0x78);
  ruvolibbuffer__header(other)->ownerSpid = 0x99;
  ruvolibbuffer__allWithOwnerSpidClose(me->spid);
  ruvolibbuffer__ctrl();
  std::ifstream in(dir + "/bufTest_buffer.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\nUsed:\nPool  0  size="), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("c-- sigsize=    20 sigNo=0x00000077 test.cpp:1"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("u-- sigsize=    20 sigNo=0x00000078 test.cpp:1"), std::string::npos) << text.str();
  std::filesystem::remove_all(dir);
  (void)held;
}

TEST_F(RuvolibBufferPools, WritingPastTheUserSizeEndsTheProgramOnFree) {
  EXPECT_DEATH(
      {
        uint8_t* user = static_cast<uint8_t*>(alloc(20));
        user[20] = 0;
        release(user);
      },
      "");
}

TEST_F(RuvolibBufferPools, FaultsOfUseEndTheProgramWithStatus77) {
  RuvoLibEndpoint other{};
  EXPECT_EXIT(ruvo__allocFL("t", 1, &other, 8, 1), ::testing::ExitedWithCode(77), "");
  EXPECT_EXIT(alloc(3), ::testing::ExitedWithCode(77), "");
  void* none = nullptr;
  EXPECT_EXIT(ruvo__free_bufFL("t", 1, me, &none), ::testing::ExitedWithCode(77), "");
  EXPECT_EXIT(
      {
        void* user = alloc(8);
        void* again = user;
        release(user);
        release(again);
      },
      ::testing::ExitedWithCode(77), "")
      << "freed twice";
}

TEST_F(RuvolibBufferPools, ThreadsShareThePoolsSafely) {
  std::thread workers[4];
  for (std::thread& worker : workers) {
    worker = std::thread([] {
      ruvocliserthread__client_open();
      RuvoLibEndpoint* mine = ruvolibendpoint__new(ruvolib__module, 0);
      ruvolib__threadPtr = mine;
      for (int i = 0; i < 20000; ++i) {
        void* user = ruvo__allocFL("w", 1, mine, 4 + (i % 300), i);
        ruvo__free_bufFL("w", 2, mine, &user);
      }
      ruvolib__threadPtr = nullptr;
      ruvolibendpoint__delete(mine);
      ruvocliserthread__close();
    });
  }
  for (std::thread& worker : workers) worker.join();
  void* user = alloc(8);
  EXPECT_NE(user, nullptr);
  release(user);
}

}  // namespace
