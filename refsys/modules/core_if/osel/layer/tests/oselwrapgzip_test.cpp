#include "support/oselTestSupport.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace oselwrapgzip_test {

class GzipVolume : public OselRootTest {
 protected:
  void SetUp() override {
    OselRootTest::SetUp();
    archive_ = rooted("/log.txt.gz");
  }
  std::string volumePath() const { return "/gzip" + archive_; }
  void makeArchive(const std::string& content) const {
    const std::string plain = rooted("/plain");
    oseltest__writeFile(plain, content);
    std::string compressed;
    ASSERT_EQ(oseltest__runTool({"gzip", "-c"}, &compressed, plain.c_str()), 0);
    oseltest__writeFile(archive_, compressed);
  }
  std::vector<std::string> temporaryFilesLeft() const { return oseltest__entries(rooted("/run/ziptmp")); }
  std::string archive_;
};

TEST_F(GzipVolume, WritesANewArchiveThatGzipAcceptsAndReadsItBack) {
  FILE* file = fopen(volumePath().c_str(), "w");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(oseltest__exists(rooted("/run/ziptmp/brol0_log.txt")));
  fputs("compressed line\n", file);
  EXPECT_EQ(fclose(file), 0);
  EXPECT_TRUE(temporaryFilesLeft().empty());

  EXPECT_EQ(oseltest__runTool({"gzip", "-t"}, nullptr, archive_.c_str()), 0);
  std::string plain;
  EXPECT_EQ(oseltest__runTool({"gunzip", "-c"}, &plain, archive_.c_str()), 0);
  EXPECT_EQ(plain, "compressed line\n");
  std::string content;
  ASSERT_TRUE(oseltest__readThroughWrappers(volumePath(), &content));
  EXPECT_EQ(content, "compressed line\n");
  EXPECT_TRUE(temporaryFilesLeft().empty());
}

TEST_F(GzipVolume, AppendingKeepsTheEarlierContent) {
  makeArchive("first\n");
  ASSERT_TRUE(oseltest__writeThroughWrappers(volumePath(), "second\n", "a"));
  std::string content;
  ASSERT_TRUE(oseltest__readThroughWrappers(volumePath(), &content));
  EXPECT_EQ(content, "first\nsecond\n");
}

TEST_F(GzipVolume, ReadingLeavesTheArchiveAsItWas) {
  makeArchive("unchanged\n");
  const std::string before = oseltest__readFile(archive_);
  struct stat statusBefore;
  ASSERT_EQ(lstat(archive_.c_str(), &statusBefore), 0);
  for (const char* mode : {"r", "rb"}) {
    std::string content;
    ASSERT_TRUE(oseltest__readThroughWrappers(volumePath(), &content, mode)) << mode;
    EXPECT_EQ(content, "unchanged\n");
  }
  struct stat statusAfter;
  ASSERT_EQ(lstat(archive_.c_str(), &statusAfter), 0);
  EXPECT_EQ(oseltest__readFile(archive_), before);
  EXPECT_EQ(statusAfter.st_mtim.tv_nsec, statusBefore.st_mtim.tv_nsec);
  EXPECT_TRUE(temporaryFilesLeft().empty());
}

TEST_F(GzipVolume, ACorruptArchiveStaysAsItWas) {
  makeArchive(std::string(5000, 'z'));
  std::string corrupt = oseltest__readFile(archive_);
  corrupt.resize(corrupt.size() / 2);  // cut off in the middle
  oseltest__writeFile(archive_, corrupt);

  FILE* file = fopen(volumePath().c_str(), "r");
  if (file) {
    EXPECT_EQ(fclose(file), 0);
  }
  EXPECT_TRUE(oseltest__logged(oseltest__errorLines(), "[FOPEN_WRAPPER]: ERROR: could not gunzip"));
  for (const char* mode : {"w", "a", "r+"}) {
    errno = 0;
    EXPECT_EQ(fopen(volumePath().c_str(), mode), nullptr) << mode;
    EXPECT_EQ(errno, EIO) << mode;
  }
  EXPECT_EQ(oseltest__readFile(archive_), corrupt);
  EXPECT_TRUE(temporaryFilesLeft().empty());
}

TEST_F(GzipVolume, AnArchiveOpenForWritingIsBusy) {
  FILE* writer = fopen(volumePath().c_str(), "w");
  ASSERT_NE(writer, nullptr);
  errno = 0;
  EXPECT_EQ(fopen(volumePath().c_str(), "r"), nullptr);
  EXPECT_EQ(errno, EBUSY);
  EXPECT_EQ(fclose(writer), 0);
  FILE* reader = fopen(volumePath().c_str(), "r");
  EXPECT_NE(reader, nullptr);
  fclose(reader);
}

TEST_F(GzipVolume, HostileNamesReachTheToolsUntouched) {
  ASSERT_EQ(chdir(root_.c_str()), 0);
  for (const char* name : {"with blank.gz", "quote'\"s.gz", "$(touch pwned).gz", "semi;colon.gz", "-leading.gz"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string("/gzip") + name;
    ASSERT_TRUE(oseltest__writeThroughWrappers(path, name));
    std::string content;
    ASSERT_TRUE(oseltest__readThroughWrappers(path, &content));
    EXPECT_EQ(content, name);
    std::string plain;
    EXPECT_EQ(oseltest__runTool({"gunzip", "-c"}, &plain, (rooted("/") + name).c_str()), 0);
    EXPECT_EQ(plain, name);
  }
  EXPECT_FALSE(oseltest__exists(rooted("/pwned")));
  EXPECT_TRUE(temporaryFilesLeft().empty());
}

}  // namespace
