#include "support/oselTestSupport.h"

#include "oselwrap.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace oselwrapsyscallsfzip_test {

class FastZip : public OselRootTest {
 protected:
  void SetUp() override {
    OselRootTest::SetUp();
    directory_ = rooted("/batch");
    mkdir(directory_.c_str(), 0755);
    archive_ = directory_ + "/out.zip";
  }
  std::string directory_;
  std::string archive_;
};

TEST_F(FastZip, PacksEveryFileOfTheBatchIntoOneArchive) {
  FILE* batch = fopen(archive_.c_str(), "w-fastzip");
  ASSERT_NE(batch, nullptr);
  EXPECT_TRUE(oseltest__exists(rooted("/run/orbalin_fastziplock")));
  const std::vector<std::pair<std::string, std::string>> files = {
      {"/zip" + archive_ + "/sub/deep/f.txt", "sub/deep/f.txt"},
      {"/zip" + directory_ + "/g.txt", "g.txt"},
      {"/zip" + archive_ + "/-dash $(touch pwned);.txt", "-dash $(touch pwned);.txt"},
  };
  for (const auto& [path, inner] : files) {
    ASSERT_TRUE(oseltest__writeThroughWrappers(path, inner)) << path;
    EXPECT_EQ(oseltest__readFile(directory_ + "/" + inner), inner);
  }
  EXPECT_EQ(fclose(batch), 0);

  EXPECT_EQ(oseltest__entries(directory_), std::vector<std::string>{"out.zip"});
  std::string listing = oseltest__zipListing(archive_);
  for (const auto& [path, inner] : files) EXPECT_NE(listing.find(inner), std::string::npos) << inner;
  EXPECT_FALSE(oseltest__exists(directory_ + "/pwned"));
  auto ramlog = oseltest__ramlogLines();
  EXPECT_TRUE(oseltest__logged(ramlog, "fastZip: start... /zip" + archive_ + "\n"));
  EXPECT_TRUE(oseltest__logged(ramlog, "fastZip: file counter=     3 -> zip now all files\n"));
  EXPECT_TRUE(oseltest__logged(ramlog, "fastZip: file counter=     3 -> all files zipped! result: /zip" + archive_));
}

TEST_F(FastZip, ADirectoryThatHeldFilesIsNotPacked) {
  oseltest__writeFile(directory_ + "/old.txt", "old");
  FILE* batch = fopen(archive_.c_str(), "w-fastzip");
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(fopen(("/zip" + archive_ + "/f.txt").c_str(), "w"), nullptr);
  EXPECT_EQ(fclose(batch), 0);

  EXPECT_EQ(oseltest__entries(directory_), std::vector<std::string>{"old.txt"});
  auto ramlog = oseltest__ramlogLines();
  EXPECT_TRUE(oseltest__logged(ramlog, "fastZip: start(-) /zip" + archive_));
  EXPECT_TRUE(oseltest__logged(ramlog, "fastZip: directoy was not empty! cant zip files\n"));
  EXPECT_TRUE(oseltest__logged(ramlog, "fastZip: file counter=     0 -> no files zipped! result: /zip" +
                                           archive_ + " -> directory was not empty!\n"));
}

TEST_F(FastZip, OneBatchAtATimeAndOnlyForAPathWithADirectory) {
  EXPECT_EQ(fopen("out.zip", "w-fastzip"), nullptr);
  FILE* batch = fopen(archive_.c_str(), "w-fastzip");
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(fopen((directory_ + "/other.zip").c_str(), "w-fastzip"), nullptr);
  EXPECT_EQ(fclose(batch), 0);
  batch = fopen(archive_.c_str(), "w-fastzip");
  EXPECT_NE(batch, nullptr);
  fclose(batch);
}

TEST_F(FastZip, NamesLeavingTheDirectoryAreRefused) {
  FILE* batch = fopen(archive_.c_str(), "w-fastzip");
  ASSERT_NE(batch, nullptr);
  errno = 0;
  EXPECT_EQ(fopen(("/zip" + archive_ + "/../escape.txt").c_str(), "w"), nullptr);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(fclose(batch), 0);
  EXPECT_FALSE(oseltest__exists(rooted("/escape.txt")));
}

TEST_F(FastZip, AMissingRunDirectoryIsMadeAtInitialisation) {
  std::filesystem::remove_all(rooted("/run"));
  oselwrap_doStaticInitialisaion();
  struct stat status;
  ASSERT_EQ(lstat(rooted("/run").c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 07777, 0755u);
  EXPECT_TRUE(oseltest__logged(oseltest__ramlogLines(), "fastZip: opendir( " + rooted("/run") +
                                                            " ) failed => ENOENT - create directory\n"));
}

}  // namespace
