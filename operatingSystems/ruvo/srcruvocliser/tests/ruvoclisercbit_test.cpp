#include "ruvoclisercbit.h"

#include "support/cliserTestSupport.h"
#include "ruvocliserthread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace ruvoclisercbit_test {

constexpr int kModule = 3;

void fatalToStderr(const char* file, int, int, int errNo, const char* text) {
  std::fprintf(stderr, "%s errno=%i %s\n", file, errNo, text);
}

ruvoclisercbit__Tree* newTree(int type) {
  ruvoclisercbit__init(0, kModule, fatalToStderr, nullptr, nullptr);
  ruvoclisercbit__Tree* tree = nullptr;
  EXPECT_EQ(ruvoclisercbit__createTree(kModule, &tree, type), 0);
  return tree;
}

int insert1(ruvoclisercbit__Tree* tree, uint64_t key, uint64_t data = 0) {
  ruvoclisercbit__KeyRecord rec{key, 0, data};
  return ruvoclisercbit__insert(tree, &rec);
}

int remove1(ruvoclisercbit__Tree* tree, uint64_t key) {
  ruvoclisercbit__KeyRecord rec{key, 0, 0};
  ruvoclisercbit__KeyRecord* p = &rec;
  return ruvoclisercbit__remove(tree, &p);
}

int search1(ruvoclisercbit__Tree* tree, uint64_t key, uint64_t* data = nullptr) {
  ruvoclisercbit__KeyRecord rec{key, 0, 0};
  ruvoclisercbit__KeyRecord* p = &rec;
  const int r = ruvoclisercbit__search(tree, &p);
  if (data) *data = rec.data;
  return r;
}

// Height of the subtree; checks each node's balance against its subtrees.
int checkedHeight(const ruvoclisercbit__Node* n, std::string& fault) {
  if (n == nullptr) return 0;
  const int l = checkedHeight(n->left, fault), r = checkedHeight(n->right, fault);
  if (r - l < -1 || r - l > 1) fault = "unbalanced at " + std::to_string(n->rec.key1);
  if ((n->balance & 3) != r - l + 1) fault = "wrong balance at " + std::to_string(n->rec.key1);
  return 1 + std::max(l, r);
}

void inOrder(const ruvoclisercbit__Node* n, std::vector<const ruvoclisercbit__Node*>& out) {
  if (n == nullptr) return;
  inOrder(n->left, out);
  out.push_back(n);
  inOrder(n->right, out);
}

std::vector<const ruvoclisercbit__Node*> nodes(const ruvoclisercbit__Tree* tree) {
  std::vector<const ruvoclisercbit__Node*> out;
  inOrder(tree->root, out);
  return out;
}

std::vector<uint64_t> ids(const ruvoclisercbit__Node* n) {
  auto* list = reinterpret_cast<ruvoclisercbit__IdList*>(n->rec.data);
  return std::vector<uint64_t>(ruvoclisercbit__ids(list), ruvoclisercbit__ids(list) + list->count);
}

TEST(RuvoCliSerCbit, RandomInsertsAndRemovesMirrorStdMap) {
  ruvoclisercbit__Tree* tree = newTree(ruvoclisercbit__type1);
  std::map<uint64_t, uint64_t> mirror;
  std::mt19937 random(20261214);
  std::uniform_int_distribution<uint64_t> keyOf(0, 400);
  for (int step = 0; step < 6000; ++step) {
    // more inserts than removes early on, the reverse later, so the tree grows and shrinks
    const bool grow = (step / 1500) % 2 == 0;
    const uint64_t key = keyOf(random) * 0x0100000000000001ULL;  // keys above 2^32 too
    const bool present = mirror.count(key) != 0;
    if (std::bernoulli_distribution(grow ? 0.7 : 0.3)(random)) {
      ASSERT_EQ(insert1(tree, key, key ^ 0x5A5A), present ? ruvoclisercbit__keyExists : 0) << step;
      mirror.emplace(key, key ^ 0x5A5A);
    } else {
      const int r = remove1(tree, key);
      if (present)
        ASSERT_EQ(r, 0) << step;
      else if (mirror.empty())
        ASSERT_EQ(r, ruvoclisercbit__removeEmpty) << step;
      else
        ASSERT_TRUE(r == ruvoclisercbit__removeAbsentLeft || r == ruvoclisercbit__removeAbsentRight) << step;
      mirror.erase(key);
    }

    std::string fault;
    checkedHeight(tree->root, fault);
    ASSERT_EQ(fault, "") << "step " << step;
    const auto in = nodes(tree);
    ASSERT_EQ(in.size(), mirror.size()) << step;
    auto m = mirror.begin();
    for (const ruvoclisercbit__Node* n : in) {
      ASSERT_EQ(n->rec.key1, m->first) << step;
      ASSERT_EQ(n->rec.data, m->second) << step;
      ++m;
    }
    uint64_t data = 0;
    ASSERT_EQ(search1(tree, key, &data) == 0, mirror.count(key) != 0) << step;
  }
}

TEST(RuvoCliSerCbit, Type1Results) {
  ruvoclisercbit__Tree* tree = newTree(ruvoclisercbit__type1);
  EXPECT_EQ(search1(tree, 5), ruvoclisercbit__searchEmpty);
  EXPECT_EQ(remove1(tree, 5), ruvoclisercbit__removeEmpty);
  for (uint64_t k : {1, 2, 3}) EXPECT_EQ(insert1(tree, k), 0);
  ASSERT_NE(tree->root, nullptr);
  EXPECT_EQ(tree->root->rec.key1, 2u);  // one single rotation
  EXPECT_EQ(tree->root->balance, ruvoclisercbit__equal);
  EXPECT_EQ(insert1(tree, 2), ruvoclisercbit__keyExists);
  EXPECT_EQ(search1(tree, 0), ruvoclisercbit__searchAbsentLeft);
  EXPECT_EQ(search1(tree, 9), ruvoclisercbit__searchAbsentRight);
  EXPECT_EQ(remove1(tree, 0), ruvoclisercbit__removeAbsentLeft);
  EXPECT_EQ(remove1(tree, 9), ruvoclisercbit__removeAbsentRight);
}

TEST(RuvoCliSerCbit, RemovedNodesAreReusedFirstInFirstOut) {
  ruvoclisercbit__Tree* tree = newTree(ruvoclisercbit__type1);
  for (uint64_t k = 1; k <= 7; ++k) insert1(tree, k);
  const auto all = nodes(tree);
  const std::set<const void*> before(all.begin(), all.end());

  std::vector<const void*> freed;
  for (uint64_t k : {6, 2}) {
    const auto was = nodes(tree);
    remove1(tree, k);
    const auto now = nodes(tree);
    const std::set<const void*> left(now.begin(), now.end());
    for (const auto* n : was)
      if (!left.count(n)) freed.push_back(n);
  }
  ASSERT_EQ(freed.size(), 2u);
  insert1(tree, 10);
  insert1(tree, 11);
  const ruvoclisercbit__Node *n10 = nullptr, *n11 = nullptr;
  for (const auto* n : nodes(tree)) {
    if (n->rec.key1 == 10) n10 = n;
    if (n->rec.key1 == 11) n11 = n;
  }
  EXPECT_EQ(static_cast<const void*>(n10), freed[0]);
  EXPECT_EQ(static_cast<const void*>(n11), freed[1]);
}

TEST(RuvoCliSerCbit, Type2OrdersByLengthThenBytes) {
  ruvoclisercbit__Tree* tree = newTree(ruvoclisercbit__type2);
  for (const char* name : {"aaa", "ac", "ab"}) ruvoclisercbit__insertType2(tree, 1, strlen(name) + 1, name);
  std::vector<std::string> order;
  for (const auto* n : nodes(tree)) order.push_back(reinterpret_cast<const char*>(n->rec.key2));
  EXPECT_EQ(order, (std::vector<std::string>{"ab", "ac", "aaa"}));

  ruvoclisercbit__KeyRecord rec{3, reinterpret_cast<uint64_t>("ac"), 0};
  ruvoclisercbit__KeyRecord* p = &rec;
  ASSERT_EQ(ruvoclisercbit__search(tree, &p), 0);
  EXPECT_EQ(ids(tree->root).size(), 1u);
}

TEST(RuvoCliSerCbit, Type2NameCollectsIdentifiers) {
  ruvoclisercbit__Tree* tree = newTree(ruvoclisercbit__type2);
  char name[] = "crSwiContProc";
  ruvoclisercbit__insertType2(tree, 7, sizeof name, name);
  name[0] = 'X';  // the tree keeps its own copy
  ruvoclisercbit__insertType2(tree, 9, sizeof name, "crSwiContProc");
  ASSERT_EQ(nodes(tree).size(), 1u);
  EXPECT_EQ(ids(tree->root), (std::vector<uint64_t>{7, 9}));
  ruvoclisercbit__removeType2(tree, 7, sizeof name, "crSwiContProc");
  ASSERT_EQ(nodes(tree).size(), 1u);
  EXPECT_EQ(ids(tree->root), (std::vector<uint64_t>{9}));
  ruvoclisercbit__removeType2(tree, 9, sizeof name, "crSwiContProc");
  EXPECT_EQ(tree->root, nullptr);
}

TEST(RuvoCliSerCbit, ListingShowsDepthsInOrder) {
  ruvocliserthread__client_open();
  captureHookLines();
  ruvocliserthread__dataPtr->printData.flags[ruvocliserprint__channelTree] = ruvocliserprint__flagFunc;
  ruvocliserthread__dataPtr->printData.func[ruvocliserprint__channelTree] = ruvocliserprint__func;

  ruvoclisercbit__Tree* names = newTree(ruvoclisercbit__type2);
  ruvoclisercbit__insertType2(names, 1, 3, "ab");
  ruvoclisercbit__insertType2(names, 2, 3, "ab");
  ruvoclisercbit__insertType2(names, 5, 4, "abc");
  ruvoclisercbit__Tree* keys = newTree(ruvoclisercbit__type1);
  const uint32_t record = 4711;
  ruvoclisercbit__KeyRecord rec{0xABCDEF012ULL, reinterpret_cast<uint64_t>(&record), 0};
  ruvoclisercbit__insert(keys, &rec);
  const size_t before = hookLines().size();
  ruvoclisercbit__stat(names);
  ruvoclisercbit__stat(keys);

  const std::vector<std::string> expected = {"", "level= 0     2 ab", "level= 1     1 abc", "",
                                             "", "level= 0  4711 0xABCDEF012", ""};
  ASSERT_EQ(hookLines().size(), before + expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::string& line = hookLines()[before + i];
    EXPECT_EQ(line.substr(line.size() - expected[i].size()), expected[i]) << line;
  }
}

TEST(RuvoCliSerCbitDeathTest, FaultsOfUseEndTheProgram) {
  ruvoclisercbit__Tree* tree = newTree(ruvoclisercbit__type2);
  ruvoclisercbit__insertType2(tree, 1, 4, "abc");
  EXPECT_DEATH(ruvoclisercbit__removeType2(tree, 1, 4, "abd"), "ruvoCliSerBit errno=22 ruvoclisercbit__remove\\(\\) returns != 0");
  EXPECT_DEATH(ruvoclisercbit__insert(tree, nullptr), "\\(nPtr == NULL\\)");
  EXPECT_DEATH(ruvoclisercbit__search(tree, nullptr), "\\(nPPtr == NULL\\)");
  ruvoclisercbit__Tree* other = nullptr;
  EXPECT_DEATH(ruvoclisercbit__createTree(kModule, &other, 3), "invalid argument! type");
}

}  // namespace
