// Built with -O2 -D_FILE_OFFSET_BITS=64 -D_FORTIFY_SOURCE=2 (CMakeLists.txt):
// the calls below then reach fopen64, stat64 and the checked fread.
#include "support/oselTestSupport.h"

#include <sys/stat.h>

namespace oselwrapbuildflags_test {

class BuildFlags : public OselRootTest {};

TEST_F(BuildFlags, LargeFileAndFortifiedCallsStillReachTheVolumes) {
  static_assert(_FILE_OFFSET_BITS == 64, "built without large-file names");
  static_assert(_FORTIFY_SOURCE == 2, "built without checked functions");
  const std::string path = "/gzip" + rooted("/flags.gz");
  FILE* file = fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fputs("through the volume", file);
  ASSERT_EQ(fclose(file), 0);
  std::string plain;
  EXPECT_EQ(oseltest__runTool({"gunzip", "-c"}, &plain, rooted("/flags.gz").c_str()), 0);
  EXPECT_EQ(plain, "through the volume");

  struct stat status;
  EXPECT_EQ(stat(("/gzip" + rooted("/flags.gz")).c_str(), &status), 0);

  file = fopen(path.c_str(), "r");
  ASSERT_NE(file, nullptr);
  char text[64] = {};
  size_t wanted = plain.size();  // not known at compile time: the checked fread
  EXPECT_EQ(fread(text, 1, wanted, file), plain.size());
  EXPECT_STREQ(text, "through the volume");
  EXPECT_EQ(fclose(file), 0);
  EXPECT_TRUE(oseltest__entries(rooted("/run/ziptmp")).empty());
}

}  // namespace
