#include "ruvoCliSerFs.h"
#include "ruvoCliSerStr.h"
#include "support/cliserTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ruvoCliSerStr_test {

std::string taken(char* text) {
  std::string copy = text ? text : "(null)";
  ruvoCliSerStr__Free(text);
  return copy;
}

TEST(HeapStrings, AdderAddAndRemoveChar) {
  const char* path[] = {"/home", "/", "ruvo", nullptr};
  EXPECT_EQ(taken(ruvoCliSerStr__Adder(path)), "/home/ruvo");
  const char* empties[] = {"", "", nullptr};
  EXPECT_EQ(taken(ruvoCliSerStr__Adder(empties)), "(null)");
  const char* none[] = {nullptr};
  EXPECT_EQ(taken(ruvoCliSerStr__Adder(none)), "(null)");
  std::vector<const char*> full(24, "ab");
  EXPECT_EQ(taken(ruvoCliSerStr__Adder(full.data())), "ab");
  EXPECT_EQ(taken(ruvoCliSerStr__Add("ruvo", "Serv")), "ruvoServ");
  EXPECT_EQ(taken(ruvoCliSerStr__CopyRemoveChar("ruvo Se v ", ' ')), "ruvoSev");
}

TEST(HeapStrings, CopyString00CutsAndEndsWithTwoZeros) {
  const char list[] = "abc\0def\0\0";
  char dst[16];
  std::memset(dst, 'z', sizeof dst);
  ruvocliserstr__copyString00(dst, sizeof dst, list);
  EXPECT_EQ(std::string(dst, 9), std::string(list, 9));
  EXPECT_EQ(dst[9], 'z');  // nothing copied behind the list's end
  EXPECT_EQ(std::string(dst + 14, 2), std::string(2, '\0'));

  char small[6];
  ruvocliserstr__copyString00(small, sizeof small, list);
  EXPECT_EQ(std::string(small, 6), std::string("abc\0\0\0", 6));

  char empty[2] = {'x', 'x'};
  ruvocliserstr__copyString00(empty, sizeof empty, nullptr);
  EXPECT_EQ(std::string(empty, 2), std::string(2, '\0'));
}

TEST(HeapStringsDeathTest, CopyString00RefusesTinyOrMissingBuffers) {
  char one[1];
  EXPECT_DEATH(ruvocliserstr__copyString00(one, 1, "a\0"), "");
  EXPECT_DEATH(ruvocliserstr__copyString00(nullptr, 4, "a\0"), "");
}

TEST(FileSystem, DirNameShiftKeepsNumberedDirectories) {
  TempDir dir;
  for (int i = 0; i <= 5; ++i) {
    const std::string name = dir / ("crash00" + std::to_string(i));
    ruvoCliSerFs__MkDir(name.c_str());
    writeFile(name + "/id", std::to_string(i));
  }
  ruvoCliSerFs__MkDir((dir / "crash005/deeper").c_str());
  ruvoCliSerFs__DirNameShift(dir.path().c_str(), "crash", 0, 5);
  EXPECT_FALSE(fileExists(dir / "crash000"));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(readFile(dir / ("crash00" + std::to_string(i) + "/id")), std::to_string(i - 1));
  EXPECT_FALSE(fileExists(dir / "crash005/deeper"));
}

TEST(FileSystem, MkDirMakesOneLevelOnly) {
  TempDir dir;
  ruvoCliSerFs__MkDir((dir / "a/b").c_str());
  EXPECT_FALSE(fileExists(dir / "a"));
  ruvoCliSerFs__MkDir((dir / "a").c_str());
  ruvoCliSerFs__MkDir((dir / "a").c_str());
  EXPECT_TRUE(fileExists(dir / "a"));
  ruvoCliSerFs__RmDir((dir / "a").c_str());
  EXPECT_FALSE(fileExists(dir / "a"));
}

}  // namespace
