#include "support/oselTestSupport.h"

#include "oselcommand.h"

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace oselwrapzip_test {

class ZipVolume : public OselRootTest {
 protected:
  void SetUp() override {
    OselRootTest::SetUp();
    archive_ = rooted("/a.zip");
  }
  std::string inArchive(const std::string& inner) const { return "/zip" + archive_ + "/" + inner; }
  std::string archive_;
  std::vector<std::string> mountsLeft() const { return oseltest__entries(rooted("/run/ziptmp")); }
};

TEST_F(ZipVolume, WritesANewArchiveThroughItsMountDirectoryAndReadsItBack) {
  FILE* file = fopen(inArchive("dir/f.txt").c_str(), "w");
  ASSERT_NE(file, nullptr);
  const std::string mount = rooted("/run/ziptmp/zipmountbrol0");
  EXPECT_EQ(mountDirectory(0), mount);
  struct stat status;
  ASSERT_EQ(lstat(mount.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  EXPECT_TRUE(oseltest__exists(mount + "/dir/f.txt"));
  fputs("hello zip", file);
  EXPECT_EQ(fclose(file), 0);

  EXPECT_TRUE(mountsLeft().empty());
  EXPECT_NE(oseltest__zipListing(archive_).find("dir/f.txt"), std::string::npos);
  std::string content;
  ASSERT_TRUE(oseltest__readThroughWrappers(inArchive("dir/f.txt"), &content));
  EXPECT_EQ(content, "hello zip");
  EXPECT_TRUE(mountsLeft().empty());
}

TEST_F(ZipVolume, OnlyWritingModesPackOnClose) {
  struct Case {
    const char* mode;
    bool packs;
  };
  for (Case c : {Case{"r", false}, Case{"rb", false}, Case{"r+", true}, Case{"a", true}}) {
    SCOPED_TRACE(c.mode);
    oseltest__makeZip(archive_, {{"f.txt", "kept"}});
    FILE* file = fopen(inArchive("f.txt").c_str(), c.mode);
    ASSERT_NE(file, nullptr);
    // A file that appears in the mount directory reaches the archive only
    // when the stream may write.
    oseltest__writeFile(mountDirectory(0) + "/added.txt", "x");
    EXPECT_EQ(fclose(file), 0);
    std::string listing = oseltest__zipListing(archive_);
    EXPECT_EQ(listing.find("added.txt") != std::string::npos, c.packs);
    EXPECT_NE(listing.find("f.txt"), std::string::npos);
    unlink(archive_.c_str());
  }
}

TEST_F(ZipVolume, AnArchiveOpenForWritingIsBusyForEveryOtherOpen) {
  oseltest__makeZip(archive_, {{"f.txt", "one"}, {"g.txt", "two"}});
  FILE* writer = fopen(inArchive("f.txt").c_str(), "a");
  ASSERT_NE(writer, nullptr);
  for (const char* mode : {"r", "w"}) {
    errno = 0;
    EXPECT_EQ(fopen(inArchive("g.txt").c_str(), mode), nullptr) << mode;
    EXPECT_EQ(errno, EBUSY) << mode;
  }
  errno = 0;
  EXPECT_EQ(opendir(("/zip" + archive_).c_str()), nullptr);
  EXPECT_EQ(errno, EBUSY);
  EXPECT_EQ(fclose(writer), 0);

  std::string content;
  EXPECT_TRUE(oseltest__readThroughWrappers(inArchive("g.txt"), &content));
  EXPECT_EQ(content, "two");
}

TEST_F(ZipVolume, HundredMountsAtOnceAndNoMore) {
  oseltest__makeZip(archive_, {{"f.txt", "x"}});
  std::vector<FILE*> files;
  for (int i = 0; i < 100; ++i) {
    files.push_back(fopen(inArchive("f.txt").c_str(), "r"));
    ASSERT_NE(files.back(), nullptr) << i;
  }
  EXPECT_TRUE(oseltest__exists(mountDirectory(99)));
  EXPECT_EQ(fopen(inArchive("f.txt").c_str(), "r"), nullptr);
  EXPECT_TRUE(oseltest__logged(oseltest__errorLines(),
                               "[FOPEN_WRAPPER]: ERROR: Invalid mount index 255 for ZIP volume\n"));
  for (FILE* file : files) EXPECT_EQ(fclose(file), 0);
  EXPECT_TRUE(mountsLeft().empty());
  FILE* again = fopen(inArchive("f.txt").c_str(), "r");
  EXPECT_NE(again, nullptr);
  fclose(again);
}

TEST_F(ZipVolume, LeftoversOfAnEarlierRunAreReusedOrSkipped) {
  struct Case {
    const char* what;
    void (*leave)(const std::string& directory);
    unsigned usedIndex;
    const char* logged;
  };
  const Case cases[] = {
      {"empty directory", [](const std::string& d) { mkdir(d.c_str(), 0755); }, 0, "already exists"},
      {"plain file", [](const std::string& d) { oseltest__writeFile(d, "old"); }, 0, "already exists"},
      {"directory with a file",
       [](const std::string& d) {
         mkdir(d.c_str(), 0755);
         oseltest__writeFile(d + "/old.txt", "old");
       },
       1, "it contains files!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.leave(mountDirectory(0));
    FILE* file = fopen(inArchive("f.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(oseltest__exists(mountDirectory(c.usedIndex) + "/f.txt"));
    EXPECT_EQ(fclose(file), 0);
    EXPECT_TRUE(oseltest__logged(oseltest__errorLines(), c.logged));
    EXPECT_FALSE(oseltest__exists(mountDirectory(c.usedIndex)));
    std::filesystem::remove_all(mountDirectory(0));
  }
}

TEST_F(ZipVolume, AnEntryGivenUpForItsLeftoversStaysTaken) {
  mkdir(mountDirectory(0).c_str(), 0755);
  oseltest__writeFile(mountDirectory(0) + "/old.txt", "old");
  for (int open = 0; open < 2; ++open) {
    FILE* file = fopen(inArchive("f.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(oseltest__exists(mountDirectory(1) + "/f.txt"));
    EXPECT_EQ(fclose(file), 0);
  }
  // The leftovers were met, and complained about, by the first open only.
  size_t complaints = 0;
  for (const std::string& line : oseltest__errorLines()) {
    if (line.find("it contains files!!") != std::string::npos) ++complaints;
  }
  EXPECT_EQ(complaints, 1u);
  EXPECT_TRUE(oseltest__exists(mountDirectory(0) + "/old.txt"));
}

TEST_F(ZipVolume, ThreadsUseTheirOwnMountsAtOnce) {
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([this, i, &good] {
      const std::string path = "/zip" + rooted("/t" + std::to_string(i) + ".zip") + "/f.txt";
      std::string content;
      if (oseltest__writeThroughWrappers(path, std::to_string(i)) &&
          oseltest__readThroughWrappers(path, &content) && content == std::to_string(i)) {
        ++good;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(good, 8);
  EXPECT_TRUE(mountsLeft().empty());
}

TEST_F(ZipVolume, HostileNamesReachTheToolsUntouched) {
  ASSERT_EQ(chdir(root_.c_str()), 0);
  const char* archives[] = {"with blank.zip", "quote'\"s.zip", "$(touch pwned).zip", "semi;colon.zip",
                            "-leading.zip"};
  const char* inners[] = {"sub dir/$(touch pwned);'q\".txt", "-dash.txt"};
  for (const char* archive : archives) {
    for (const char* inner : inners) {
      SCOPED_TRACE(std::string(archive) + " / " + inner);
      std::string path = std::string("/zip") + archive + "/" + inner;
      ASSERT_TRUE(oseltest__writeThroughWrappers(path, inner));
      std::string content;
      ASSERT_TRUE(oseltest__readThroughWrappers(path, &content));
      EXPECT_EQ(content, inner);
      EXPECT_NE(oseltest__zipListing(rooted("/") + archive).find(inner), std::string::npos);
    }
  }
  EXPECT_FALSE(oseltest__exists(rooted("/pwned")));
  EXPECT_TRUE(mountsLeft().empty());
}

TEST_F(ZipVolume, APathLeavingTheArchiveIsRefused) {
  for (const char* inner : {"../escape.txt", "dir/../../escape.txt", ".."}) {
    SCOPED_TRACE(inner);
    errno = 0;
    EXPECT_EQ(fopen(inArchive(inner).c_str(), "w"), nullptr);
    EXPECT_EQ(errno, EACCES);
  }
  EXPECT_FALSE(oseltest__exists(rooted("/escape.txt")));
  EXPECT_FALSE(oseltest__exists(rooted("/run/escape.txt")));
  EXPECT_FALSE(oseltest__exists(archive_));
  EXPECT_TRUE(mountsLeft().empty());
}

TEST_F(ZipVolume, LinksFromTheArchiveAreNotFollowedOutOfTheMount) {
  const std::string outside = rooted("/outside");
  mkdir(outside.c_str(), 0755);
  const std::string source = rooted("/source");
  mkdir(source.c_str(), 0755);
  symlink(outside.c_str(), (source + "/toDirectory").c_str());
  symlink((outside + "/target.txt").c_str(), (source + "/toFile").c_str());
  symlink("inside.txt", (source + "/toInside").c_str());
  oseltest__writeFile(source + "/inside.txt", "inside");
  OselCommandIo io;
  io.workDirectory = source.c_str();
  ASSERT_EQ(oselcommand__run({"zip", "-q", "-y", "-r", archive_, "."}, io), 0);

  for (const char* inner : {"toDirectory/x.txt", "toFile"}) {
    for (const char* mode : {"w", "r"}) {
      SCOPED_TRACE(std::string(inner) + " " + mode);
      errno = 0;
      EXPECT_EQ(fopen(inArchive(inner).c_str(), mode), nullptr);
      EXPECT_EQ(errno, EACCES);
    }
  }
  EXPECT_TRUE(oseltest__entries(outside).empty());
  std::string content;
  EXPECT_TRUE(oseltest__readThroughWrappers(inArchive("toInside"), &content));
  EXPECT_EQ(content, "inside");
  EXPECT_TRUE(mountsLeft().empty());
}

TEST_F(ZipVolume, ACorruptArchiveIsNeverPackedOver) {
  oseltest__writeFile(archive_, "this is no zip archive");
  errno = 0;
  EXPECT_EQ(fopen(inArchive("f.txt").c_str(), "w"), nullptr);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(fopen(inArchive("f.txt").c_str(), "r"), nullptr);
  EXPECT_EQ(oseltest__readFile(archive_), "this is no zip archive");
  EXPECT_TRUE(mountsLeft().empty());
}

TEST_F(ZipVolume, ReadingModesNeedTheArchive) {
  for (const char* mode : {"r", "r+", "a+"}) {
    errno = 0;
    EXPECT_EQ(fopen(inArchive("f.txt").c_str(), mode), nullptr) << mode;
    EXPECT_EQ(errno, ENOENT) << mode;
  }
  EXPECT_TRUE(mountsLeft().empty());
}

TEST_F(ZipVolume, APathWithoutArchiveIsAWrongFilename) {
  const std::string path = "/zip" + rooted("/nozip/f.txt");
  EXPECT_EQ(fopen(path.c_str(), "w"), nullptr);
  EXPECT_TRUE(oseltest__logged(oseltest__ramlogLines(),
                               "oselwrapsyscalls(242) fopen with wrong filename " + path + "\n"));
}

TEST_F(ZipVolume, AnArchiveListsAsADirectory) {
  oseltest__makeZip(archive_, {{"a.txt", "a"}, {"b.txt", "b"}});
  DIR* dir = opendir(("/zip" + archive_).c_str());
  ASSERT_NE(dir, nullptr);
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) names.push_back(entry->d_name);
  EXPECT_EQ(closedir(dir), 0);
  EXPECT_NE(std::find(names.begin(), names.end(), "a.txt"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "b.txt"), names.end());
  EXPECT_TRUE(mountsLeft().empty());

  EXPECT_EQ(opendir(("/zip" + rooted("/missing.zip")).c_str()), nullptr);
  EXPECT_TRUE(oseltest__logged(oseltest__errorLines(), "[FOPEN_WRAPPER]: ERROR: unable to unzip"));
  EXPECT_TRUE(mountsLeft().empty());
}

}  // namespace
