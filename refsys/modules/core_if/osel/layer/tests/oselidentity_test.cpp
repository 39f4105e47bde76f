// Program identity and the memory and file-system figures.

#include "oselappname.h"
#include "oselsysinfo.h"

#include <gtest/gtest.h>

namespace oselidentity_test {

int queries = 0;
uint32_t answer = 0;

void facadeQuery(const char*, uint32_t* entry, uint32_t* codeStart, uint32_t* codeEnd) {
  ++queries;
  *entry = answer;
  *codeStart = answer;
  *codeEnd = answer;
}

TEST(OselIdentity, NameModeAndApplicationInfo) {
  osel_setApplicationName("fenx");
  EXPECT_STREQ(osLibApplicationName(), "fenx");
  EXPECT_STREQ(osel64bit__printf(), "fenx");
  EXPECT_EQ(osLibUserMode(), 1);

  uint32_t entry = 9, start = 9, end = 9;
  osLibApplicationInfo(&entry, &start, &end);
  EXPECT_EQ(entry + start + end, 0u);  // no facade: zeros

  oselappname__setApplicationInfoQuery(facadeQuery);
  osLibApplicationInfo(&entry, &start, &end);
  osLibApplicationInfo(&entry, &start, &end);
  EXPECT_EQ(queries, 2);  // zeros are asked again at every call
  answer = 0x1000;
  osLibApplicationInfo(&entry, &start, &end);
  answer = 0x2000;
  osLibApplicationInfo(&entry, &start, &end);
  EXPECT_EQ(queries, 3);  // cached once all are set
  EXPECT_EQ(entry, 0x1000u);
  EXPECT_EQ(end, 0x1000u);
}

TEST(OselIdentity, MemoryAndFilesystemFigures) {
  unsigned long total = 0, free = 0, used = 0;
  EXPECT_EQ(osel_getMemoryInformation(&total, &free, &used), 0);
  EXPECT_GT(total, free);
  EXPECT_EQ(used, total - free);

  uint64_t totalBytes = 0, freeBytes = 0;
  uint32_t blockSize = 0;
  EXPECT_EQ(osel_getFilesystemInformation("/tmp", &totalBytes, &freeBytes, &blockSize), 0);
  EXPECT_GT(blockSize, 0u);
  EXPECT_GE(totalBytes, freeBytes);
  EXPECT_EQ(totalBytes % blockSize, 0u);
  EXPECT_EQ(osel_getFilesystemInformation("/no/such/path", &totalBytes, &freeBytes, &blockSize), -1);
}

}  // namespace
