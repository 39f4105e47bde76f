#include "support/oselTestSupport.h"

#include <cerrno>
#include <ctime>
#include <sys/stat.h>

namespace oselcurl_ftp_test {

class FtpVolume : public OselServedTest {
 protected:
  void SetUp() override {
    OselServedTest::SetUp();
    start("ftp");
  }
  std::string path(const std::string& name, const std::string& login = "user:secret") const {
    return volumePath(name, login);
  }
  bool secretLogged() const {
    return oseltest__logged(oseltest__errorLines(), "secret") || oseltest__logged(oseltest__errorLines(), "wrong");
  }
};

TEST_F(FtpVolume, DownloadsAFileWithTheUsualReadLoop) {
  FILE* file = fopen(path("f.txt").c_str(), "r");
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(feof(file));
  std::string content;
  char piece[4];
  while (!feof(file) && !ferror(file)) content.append(piece, fread(piece, 1, sizeof piece, file));
  EXPECT_FALSE(ferror(file));
  errno = 0;
  EXPECT_EQ(fwrite("x", 1, 1, file), 0u);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(fclose(file), 0);
  EXPECT_EQ(content, "remote content");
  EXPECT_EQ(oseltest__readFile(served_ + "/f.txt"), "remote content");
}

TEST_F(FtpVolume, UploadsAndEveryFurtherWriteAppends) {
  for (const char* name : {"new.txt", "f.txt"}) {
    SCOPED_TRACE(name);
    FILE* file = fopen(path(name).c_str(), "w");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fwrite("first ", 1, 6, file), 6u);
    EXPECT_EQ(oseltest__readFile(served_ + "/" + name), "first ");
    EXPECT_EQ(fwrite("second", 2, 3, file), 3u);
    EXPECT_EQ(fclose(file), 0);
    EXPECT_EQ(oseltest__readFile(served_ + "/" + name), "first second");
  }
}

TEST_F(FtpVolume, AMissingFileFailsForReadingButOpensForWriting) {
  for (const char* mode : {"r", "rb"}) {
    errno = 0;
    EXPECT_EQ(fopen(path("missing.txt").c_str(), mode), nullptr) << mode;
    EXPECT_EQ(errno, ENOENT) << mode;
  }
  FILE* file = fopen(path("missing.txt").c_str(), "w");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fclose(file), 0);
  EXPECT_TRUE(oseltest__logged(oseltest__errorLines(), "[CURL ERROR] urlFopen failed with CURLcode '"));
  EXPECT_TRUE(oseltest__logged(oseltest__errorLines(), "file=ftp://***@127.0.0.1:"));
  EXPECT_FALSE(secretLogged());
}

TEST_F(FtpVolume, StatTellsDirectoriesFromFiles) {
  struct stat status;
  ASSERT_EQ(stat(path("dir").c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  ASSERT_EQ(stat(path("f.txt").c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_size, 14);
  EXPECT_LT(std::abs(status.st_mtime - time(nullptr)), 120);
  EXPECT_EQ(stat(path("missing.txt").c_str(), &status), -1);
}

TEST_F(FtpVolume, AWrongPasswordIsRefused) {
  errno = 0;
  EXPECT_EQ(fopen(path("f.txt", "user:wrong").c_str(), "r"), nullptr);
  EXPECT_EQ(errno, ECONNREFUSED);
  EXPECT_FALSE(secretLogged());
}

TEST_F(FtpVolume, ControlCharactersInANameAreRefused) {
  for (const char* name : {"x\r\nDELE f.txt", "x\nDELE f.txt"}) {
    for (const char* mode : {"w", "r"}) {
      errno = 0;
      EXPECT_EQ(fopen(path(name).c_str(), mode), nullptr) << mode;
      EXPECT_EQ(errno, EINVAL) << mode;
    }
  }
  EXPECT_EQ(oseltest__readFile(served_ + "/f.txt"), "remote content");
}

}  // namespace
