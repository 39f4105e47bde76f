#include "ruvomodule.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ruvomemory.h"

namespace ruvomodule_test {

class RuvoModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { ruvomemory__init(); }

  const RuvoModuleRec* make(int socket, const char* name, uint16_t nameLength) {
    int error = 0;
    uint32_t reference = 0;
    EXPECT_EQ(0, ruvomodule__newM(&error, &reference, socket, nameLength, name));
    return ruvomodule__get(reference);
  }
};

TEST_F(RuvoModuleTest, NamesAreKeptUpTo13CharactersAndNeverReadPastTheirLength) {
  struct Case {
    const char* name;
    uint16_t length;
    const char* kept;
  };
  const Case cases[] = {
      {"abcdefghijklm", 14, "abcdefghijklm"},               // 14 bytes with the NUL: whole
      {"abcdefghijklmnopqrstuvwxyz", 27, "abcdefghijklm"},  // cut
      {"abcdef", 3, "abc"},                                 // no NUL within the length
      {"", 1, ""},
  };
  int socket = 10;
  for (const Case& c : cases) {
    const RuvoModuleRec* module = make(socket, c.name, c.length);
    ASSERT_NE(nullptr, module) << c.name;
    EXPECT_STREQ(c.kept, module->name);
    EXPECT_EQ(std::strlen(c.kept) + 1, module->nameLength);
    EXPECT_EQ(socket, module->sdIni);
    EXPECT_EQ(-1, module->sdOut);
    EXPECT_EQ(module->reference, ruvomodule__findSdIni(socket++));
  }
}

TEST_F(RuvoModuleTest, ADeletedModuleIsNoLongerFoundByItsReferenceOrSocket) {
  const RuvoModuleRec* module = make(7, "gone", 5);
  uint32_t reference = module->reference;
  int error = 0;
  EXPECT_EQ(0, ruvomodule__delM(&error, reference));
  EXPECT_EQ(nullptr, ruvomodule__get(reference));
  EXPECT_EQ(0u, ruvomodule__findSdIni(7));
  EXPECT_EQ(0, ruvomodule__delM(&error, reference)) << "a stale reference is ignored";
}

}  // namespace
