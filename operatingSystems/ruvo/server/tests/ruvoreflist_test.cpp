#include "ruvoreflist.h"

#include <gtest/gtest.h>

#include <vector>

#include "ruvomemory.h"

namespace ruvoreflist_test {

class RuvoRefListTest : public ::testing::Test {
 protected:
  void SetUp() override { ruvomemory__init(); }
  RuvoRefList* list = nullptr;
  int err = 0;
};

TEST_F(RuvoRefListTest, GrowingKeepsReferencesAndValuesInIndexOrder) {
  std::vector<uint32_t> refs;
  for (uint32_t value = 100; value < 117; ++value) {
    uint32_t ref = 0;
    uint32_t used = 0;
    ASSERT_EQ(0, ruvoreflist__insert(&err, &list, &ref, value, &used));
    EXPECT_EQ(value - 99, used);
    refs.push_back(ref);
  }
  uint32_t value = 0;
  ASSERT_EQ(0, ruvoreflist__remove(&err, &list, &refs[3], &value, nullptr));
  EXPECT_EQ(103u, value);
  EXPECT_EQ(0u, refs[3]);

  uint32_t* values = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(0, ruvoreflist__getRefsM(&err, list, &values, &count));
  ASSERT_EQ(16u, count);
  EXPECT_EQ(102u, values[2]);
  EXPECT_EQ(104u, values[3]);
  EXPECT_EQ(116u, values[15]);
  ruvoreflist__freeRefs(&values);
}

TEST_F(RuvoRefListTest, RemovalWithAStaleOrRepeatedReferenceFails) {
  uint32_t a = 0;
  uint32_t b = 0;
  ASSERT_EQ(0, ruvoreflist__insert(&err, &list, &a, 1, nullptr));
  ASSERT_EQ(0, ruvoreflist__insert(&err, &list, &b, 2, nullptr));
  uint32_t staleA = a;
  uint32_t value = 0;
  ASSERT_EQ(0, ruvoreflist__remove(&err, &list, &a, &value, nullptr));

  uint32_t again = staleA;
  EXPECT_NE(0, ruvoreflist__remove(&err, &list, &again, &value, nullptr));  // entry not in use
  EXPECT_EQ(14, err);
  // Fill every free entry so the old index is in use again, with a newer reuse count.
  std::vector<uint32_t> refs(15);
  for (uint32_t& ref : refs) ASSERT_EQ(0, ruvoreflist__insert(&err, &list, &ref, 3, nullptr));
  again = staleA;
  EXPECT_NE(0, ruvoreflist__remove(&err, &list, &again, &value, nullptr));
  EXPECT_EQ(14, err);
  EXPECT_EQ(staleA, again);
}

TEST_F(RuvoRefListTest, TheLastRemovalFreesTheList) {
  uint32_t ref = 0;
  ASSERT_EQ(0, ruvoreflist__insert(&err, &list, &ref, 7, nullptr));
  uint32_t value = 0;
  uint32_t used = 99;
  ASSERT_EQ(0, ruvoreflist__remove(&err, &list, &ref, &value, &used));
  EXPECT_EQ(0u, used);
  EXPECT_EQ(nullptr, list);
  ASSERT_EQ(0, ruvoreflist__insert(&err, &list, &ref, 8, nullptr));
  EXPECT_NE(nullptr, list);
}

}  // namespace
