// Object identifiers: generations, reuse order, stale and out-of-range
// lookups, growth and exhaustion, and concurrent use. Each case runs in a
// process of its own, so every class starts fresh.

#include "OsObjIdC.h"
#include "OsSemaC.h"
#include "oselramlog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace osobjid_test {

std::mutex linesMutex;
std::vector<std::string> lines;

int captureRamlog(const char* text) {
  std::lock_guard<std::mutex> hold(linesMutex);
  lines.push_back(text);
  return 0;
}

class OsObjId : public ::testing::Test {
 protected:
  void SetUp() override { oselramlog__setWriter(captureRamlog); }
  void TearDown() override { oselramlog__setWriter(nullptr); }

  static std::vector<std::string> logged(const std::string& part) {
    std::lock_guard<std::mutex> hold(linesMutex);
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
  }

  // Identifiers of n new objects of cls, owned by the returned holders.
  static std::vector<std::unique_ptr<OsObjIdC>> take(OsObjIdClass cls, unsigned n) {
    std::vector<std::unique_ptr<OsObjIdC>> held;
    for (unsigned i = 0; i < n; ++i) held.push_back(std::make_unique<OsObjIdC>(cls, &objects_[i % 8]));
    return held;
  }

  static int objects_[8];
};

int OsObjId::objects_[8];

unsigned id(unsigned generation, unsigned index) { return generation * 65536 + index; }

TEST_F(OsObjId, FirstIdentifierPerClassCarriesItsStartGeneration) {
  const struct {
    OsObjIdClass cls;
    unsigned generation;
  } cases[] = {{OsObjIdClass0, 1}, {OsObjIdClass1, 256}, {OsObjIdClassAcs, 512}, {OsObjIdClass3, 768}};
  int object = 0;
  for (const auto& c : cases) {
    unsigned stored = 0;
    OsObjIdC first(c.cls, &object, &stored);
    OsObjIdC second(c.cls, &object);
    EXPECT_EQ(first.getUniquePerClassObjId(), id(c.generation, 0)) << "class " << c.cls;
    EXPECT_EQ(stored, first.getUniquePerClassObjId());
    EXPECT_EQ(second.getUniquePerClassObjId(), id(c.generation, 1));
    EXPECT_EQ(first.getOsObjIdClass(), c.cls);
    EXPECT_EQ(OsObjIdC::getObjPtr(c.cls, first.getUniquePerClassObjId()), &object);
  }
  // Class 0 has no entries until first use: its first use grew it to 32.
  EXPECT_EQ(logged("extended: anzIds(now)=32").size(), 1u);
}

TEST_F(OsObjId, ReturnedEntryGoesToTheEndAndComesBackWithTheNextGeneration) {
  int a = 0;
  auto first = std::make_unique<OsObjIdC>(OsObjIdClassAcs, &a);
  const unsigned old = first->getUniquePerClassObjId();
  ASSERT_EQ(old, id(512, 0));
  first.reset();
  EXPECT_EQ(OsObjIdC::getObjPtr(OsObjIdClassAcs, old), nullptr);

  // The other 31 free entries come first, then the returned one.
  auto others = take(OsObjIdClassAcs, 31);
  EXPECT_EQ(others.front()->getUniquePerClassObjId(), id(512, 1));
  EXPECT_EQ(others.back()->getUniquePerClassObjId(), id(512, 31));
  OsObjIdC again(OsObjIdClassAcs, &a);
  EXPECT_EQ(again.getUniquePerClassObjId(), id(513, 0));
  EXPECT_EQ(OsObjIdC::getObjPtr(OsObjIdClassAcs, id(513, 0)), &a);
  EXPECT_EQ(OsObjIdC::getObjPtr(OsObjIdClassAcs, old), nullptr);
}

TEST_F(OsObjId, InvalidLookupsAnswerNullAndLogTheirStatus) {
  int a = 0;
  unsigned stale = 0;
  { OsObjIdC gone(OsObjIdClassAcs, &a, &stale); }
  EXPECT_EQ(OsObjIdC::getObjPtr(OsObjIdClassAcs, stale), nullptr);
  EXPECT_EQ(logged("osobjidc             failed: retInt=2, foundFree=0x").size(), 1u);

  EXPECT_EQ(OsObjIdC::getObjPtr(OsObjIdClassAcs, id(512, 40)), nullptr);
  const auto outOfRange = logged("failed: retInt=1, foundFree=0x0000000000000000");
  EXPECT_EQ(outOfRange.size(), 1u);

  const size_t before = logged("failed").size();
  EXPECT_EQ(OsObjIdC::getObjPtr(OsObjIdClassAcs, 0), nullptr);
  EXPECT_EQ(OsObjIdC::getObjPtr(static_cast<OsObjIdClass>(5), id(512, 0)), nullptr);
  EXPECT_EQ(logged("failed").size(), before);  // no lookup happened

  unsigned n = 99;
  EXPECT_EQ(OsObjIdC::getObjIdList(static_cast<OsObjIdClass>(5), &n), nullptr);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(OsObjIdC::getObjIdList(OsObjIdClass0, &n), nullptr);  // no entries yet
}

TEST_F(OsObjId, DestroyedObjectAnswersClassZeroAndItsIdentifierIsFree) {
  int a = 0;
  alignas(OsObjIdC) unsigned char storage[sizeof(OsObjIdC)];
  OsObjIdC* objId = new (storage) OsObjIdC(OsObjIdClass3, &a);
  const unsigned old = objId->getUniquePerClassObjId();
  objId->~OsObjIdC();
  EXPECT_EQ(objId->getOsObjIdClass(), OsObjIdClass0);
  EXPECT_EQ(objId->getUniquePerClassObjId(), 0u);
  unsigned n = 0;
  unsigned* list = OsObjIdC::getObjIdList(OsObjIdClass3, &n);
  EXPECT_EQ(n, 0u);
  OsObjIdC::retObjIdList(OsObjIdClass3, &list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(OsObjIdC::getObjPtr(OsObjIdClass3, old), nullptr);
}

TEST_F(OsObjId, ListHoldsTheIdentifiersInUseInIndexOrder) {
  auto held = take(OsObjIdClass1, 5);
  held[1].reset();
  held[3].reset();
  unsigned n = 0;
  unsigned* list = OsObjIdC::getObjIdList(OsObjIdClass1, &n);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(std::vector<unsigned>(list, list + n),
            (std::vector<unsigned>{id(256, 0), id(256, 2), id(256, 4)}));
  OsObjIdC::retObjIdList(OsObjIdClass1, &list);
  EXPECT_EQ(list, nullptr);
}

TEST_F(OsObjId, ClassGrowsBy32AndKeepsItsEntries) {
  auto held = take(OsObjIdClass1, 32);
  EXPECT_TRUE(logged("extended").empty());
  OsObjIdC thirtyThird(OsObjIdClass1, &objects_[0]);
  EXPECT_EQ(thirtyThird.getUniquePerClassObjId(), id(256, 32));
  EXPECT_EQ(logged("osobjidc             extended: anzIds(now)=64").size(), 1u);
  // The entries taken before the growth still lead to their objects.
  EXPECT_EQ(OsObjIdC::getObjPtr(OsObjIdClass1, held[5]->getUniquePerClassObjId()), &objects_[5]);
  // Entries returned after the growth are still found by later takes.
  const unsigned returned = held[7]->getUniquePerClassObjId();
  held[7].reset();
  auto rest = take(OsObjIdClass1, 31);
  OsObjIdC reuse(OsObjIdClass1, &objects_[0]);
  EXPECT_EQ(reuse.getUniquePerClassObjId(), returned + 65536);
}

TEST_F(OsObjId, FullClassGivesIdentifierZero) {
  auto held = take(OsObjIdClass3, osObjIdMaxCount);
  EXPECT_EQ(held.back()->getUniquePerClassObjId(), id(768, osObjIdMaxCount - 1));
  OsObjIdC none(OsObjIdClass3, &objects_[0]);
  EXPECT_EQ(none.getUniquePerClassObjId(), 0u);
  EXPECT_EQ(logged("extended: anzIds overflow > 0xa000 - no more ids free!").size(), 1u);
  // A returned identifier makes room again.
  held[100].reset();
  OsObjIdC again(OsObjIdClass3, &objects_[0]);
  EXPECT_EQ(again.getUniquePerClassObjId(), id(769, 100));
}

TEST_F(OsObjId, ReturningAForeignOrFreeIdentifierChangesNothing) {
  OsObjIdc__data data(OsObjIdClass1);
  int a = 0;
  int b = 0;
  const unsigned first = data.getIdFree(&a);
  EXPECT_EQ(data.setIdFree(first, &b), 0u);
  EXPECT_EQ(logged("warning: (foundFree->objPtr != objPtr)").size(), 1u);
  // Twice returned, or never handed out: logged, the free list intact.
  EXPECT_EQ(data.setIdFree(first, &a), 0u);
  EXPECT_EQ(data.setIdFree(id(256, 5), &a), 0u);
  EXPECT_EQ(logged("failed: retInt=").size(), 2u);
  std::vector<unsigned> ids;
  for (int i = 0; i < 33; ++i) ids.push_back(data.getIdFree(&a));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(ids.back(), id(257, 0));
}

TEST_F(OsObjId, ThreadsCreateAndDestroyConcurrently) {
  const int threads = 8;
  const int rounds = 2000;
  std::vector<std::thread> workers;
  std::vector<int> errors(threads, 0);
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([t, &errors] {
      int mine[4];
      for (int round = 0; round < rounds; ++round) {
        std::vector<std::unique_ptr<OsObjIdC>> held;
        for (int& object : mine) held.push_back(std::make_unique<OsObjIdC>(OsObjIdClassAcs, &object));
        for (size_t i = 0; i < held.size(); ++i) {
          if (OsObjIdC::getObjPtr(OsObjIdClassAcs, held[i]->getUniquePerClassObjId()) != &mine[i]) ++errors[t];
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < threads; ++t) EXPECT_EQ(errors[t], 0) << "thread " << t;
  unsigned n = 99;
  unsigned* list = OsObjIdC::getObjIdList(OsObjIdClassAcs, &n);
  EXPECT_EQ(n, 0u);
  OsObjIdC::retObjIdList(OsObjIdClassAcs, &list);
  // At most 32 identifiers are held at once: the class never grew.
  EXPECT_TRUE(logged("extended").empty());
  EXPECT_TRUE(logged("failed").empty());
}

class OsSema : public OsObjId {};

TEST_F(OsSema, IsRecursiveAndExcludesOtherThreads) {
  OsSemaC sema;
  sema.enter();
  sema.enter();
  std::atomic<bool> taken{false};
  std::thread other([&] {
    sema.enter();
    taken = true;
    sema.leave();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(taken);
  sema.leave();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(taken);  // still held once
  sema.leave();
  other.join();
  EXPECT_TRUE(taken);
  EXPECT_TRUE(logged("failed").empty());
}

TEST_F(OsSema, FailingStepIsLoggedAndTheOperationGoesOn) {
  OsSemaC sema;
  sema.leave();  // not held
  const auto failed = logged("ossemac              failed: pthread_mutex_unlock(&(this->linSema) errno=>1");
  EXPECT_EQ(failed.size(), 1u);
  sema.enter();
  sema.leave();
  EXPECT_EQ(logged("failed").size(), 1u);
}

}  // namespace
