#include "ruvoidarray.h"

#include <gtest/gtest.h>

#include <vector>

#include "ruvomemory.h"

namespace ruvoidarray_test {

class RuvoIdArrayTest : public ::testing::Test {
 protected:
  void SetUp() override { ruvomemory__init(); }

  uint32_t take(ruvoSidarray& array, void** data = nullptr) {
    int error = -1;
    uint32_t reference = 0;
    void* block = nullptr;
    EXPECT_EQ(0, ruvoidarray__getIndexAndDataPtr(array, &error, &reference, &block, 16));
    EXPECT_EQ(0, error);
    if (data) *data = block;
    return reference;
  }

  void give(ruvoSidarray& array, uint32_t reference) {
    int error = -1;
    void* data = nullptr;
    ASSERT_EQ(0, ruvoidarray__getDataPtr(array, &error, nullptr, reference, &data));
    ASSERT_EQ(0, ruvoidarray__retIndexAndData(array, &error, nullptr, &reference, &data));
    EXPECT_EQ(0u, reference);
    EXPECT_EQ(nullptr, data);
  }
};

TEST_F(RuvoIdArrayTest, ArraysStartAtGrowingGenerationBasesAndReuseIndexesFirstInFirstOut) {
  ruvoSidarray first{"first", nullptr};
  ruvoSidarray second{"second", nullptr};
  uint32_t a = take(first);
  EXPECT_EQ(0x04010001u, a);
  EXPECT_EQ(0x08010001u, take(second));

  give(first, a);
  // The freed index waits behind the never-used ones of the array.
  EXPECT_EQ(0x04010002u, take(first));
  for (int i = 3; i <= 32; ++i) take(first);
  EXPECT_EQ(0x04030001u, take(first));
}

TEST_F(RuvoIdArrayTest, StaleReferencesAreRefusedEvenWhenTheirIndexIsReused) {
  ruvoSidarray array{"stale", nullptr};
  uint32_t old = take(array);
  give(array, old);
  for (int i = 0; i < 32; ++i) take(array);  // the index is in use again, with a newer generation

  int error = 0;
  void* data = reinterpret_cast<void*>(1);
  EXPECT_EQ(364, ruvoidarray__getDataPtr(array, &error, nullptr, old, &data));
  EXPECT_EQ(14, error);
  EXPECT_EQ(nullptr, data);

  int wasFree = 0;
  EXPECT_EQ(0, ruvoidarray__getDataPtr(array, &error, &wasFree, old, &data));
  EXPECT_EQ(1, wasFree);
  EXPECT_EQ(nullptr, data);

  uint32_t reference = old;
  EXPECT_EQ(280, ruvoidarray__retIndexAndData(array, &error, nullptr, &reference, &data));
  EXPECT_EQ(old, reference);
}

TEST_F(RuvoIdArrayTest, GrowingKeepsEveryReferenceAndItsData) {
  ruvoSidarray array{"grow", nullptr};
  std::vector<std::pair<uint32_t, void*>> taken;
  for (uint32_t i = 0; i < 33; ++i) {
    void* data = nullptr;
    uint32_t reference = take(array, &data);
    *static_cast<uint32_t*>(data) = i;
    taken.emplace_back(reference, data);
  }
  EXPECT_EQ(64, ruvoidarray__capacity(array));
  for (uint32_t i = 0; i < taken.size(); ++i) {
    int error = 0;
    void* data = nullptr;
    ASSERT_EQ(0, ruvoidarray__getDataPtr(array, &error, nullptr, taken[i].first, &data));
    EXPECT_EQ(i, *static_cast<uint32_t*>(data));
  }
}

TEST_F(RuvoIdArrayTest, TheArrayDoublesUpToTheLastIndexAndThenRefusesWithoutChange) {
  ruvoSidarray array{"double", nullptr};
  struct Step {
    uint32_t taken, capacity;
  };
  const Step steps[] = {{1, 32}, {32, 32}, {33, 64}, {65, 128}, {129, 256}, {4097, 8192}, {32768, 32768},
                        {32769, 65504}, {65504, 65504}};
  std::vector<std::pair<uint32_t, void*>> taken;
  for (const Step& step : steps) {
    while (taken.size() < step.taken) {
      void* data = nullptr;
      uint32_t reference = take(array, &data);
      *static_cast<uint32_t*>(data) = uint32_t(taken.size());
      taken.emplace_back(reference, data);
    }
    EXPECT_EQ(step.capacity, ruvoidarray__capacity(array)) << step.taken << " entries";
  }

  int error = 0;
  uint32_t reference = 0;
  void* data = nullptr;
  EXPECT_EQ(93, ruvoidarray__getIndexAndDataPtr(array, &error, &reference, &data, 16));
  EXPECT_EQ(12, error);
  EXPECT_EQ(65504, ruvoidarray__capacity(array));
  for (uint32_t i = 0; i < taken.size(); ++i) {
    void* found = nullptr;
    ASSERT_EQ(0, ruvoidarray__getDataPtr(array, &error, nullptr, taken[i].first, &found));
    ASSERT_EQ(i, *static_cast<uint32_t*>(found));
    ASSERT_EQ((taken[0].first & 0xFFFF0000u) | (i + 1), taken[i].first) << "index order, one generation";
  }

  // A given-back entry is taken again; the array stays as large as it is.
  give(array, taken[7].first);
  EXPECT_EQ(uint32_t(8), take(array) & 0xFFFF);
  EXPECT_EQ(65504, ruvoidarray__capacity(array));
}

TEST_F(RuvoIdArrayTest, RefusedCallsLeaveTheArrayAsItWas) {
  ruvoSidarray array{"refuse", nullptr};
  void* data = nullptr;
  uint32_t reference = take(array, &data);
  int error = 0;
  uint32_t other = 0;
  void* otherData = nullptr;
  struct Case {
    uint32_t size;
    int result;
  };
  for (Case c : {Case{0, 140}, Case{1025, 145}}) {
    EXPECT_EQ(c.result, ruvoidarray__getIndexAndDataPtr(array, &error, &other, &otherData, c.size));
  }

  void* wrong = &error;
  uint32_t kept = reference;
  EXPECT_EQ(297, ruvoidarray__retIndexAndData(array, &error, nullptr, &kept, &wrong));
  EXPECT_EQ(reference, kept);
  void* found = nullptr;
  EXPECT_EQ(0, ruvoidarray__getDataPtr(array, &error, nullptr, reference, &found));
  EXPECT_EQ(data, found);

  // Reference 0 means "none".
  EXPECT_EQ(0, ruvoidarray__getDataPtr(array, &error, nullptr, 0, &found));
  EXPECT_EQ(nullptr, found);
}

}  // namespace
