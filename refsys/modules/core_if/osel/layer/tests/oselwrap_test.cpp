#include "support/oselTestSupport.h"

#include "oselwrap.h"
#include "oselwrapmount.h"
#include "oselwrapvolume.h"

#include <cerrno>
#include <sys/stat.h>

namespace oselwrap_test {

TEST(OselWrapVolume, ThePrefixDecidesTheVolumeLiterally) {
  struct Case {
    const char* path;
    OselVolumeKind kind;
  };
  for (Case c : {Case{"/zip/a.zip/f", oselVolumeZip}, Case{"/zipper/x", oselVolumeZip},
                 Case{"/gzip/a.gz", oselVolumeGzip}, Case{"/ftp/host/f", oselVolumeFtp},
                 Case{"/https/host/f", oselVolumeHttps}, Case{"/httpsfoo/f", oselVolumeHttps},
                 Case{"/http/host/f", oselVolumeHttp}, Case{"/tmp/zip/f", oselVolumePlain},
                 Case{"zip/f", oselVolumePlain}}) {
    EXPECT_EQ(oselwrapvolume__kind(c.path), c.kind) << c.path;
  }
  EXPECT_EQ(oselwrapvolume__url("/ftp/host:21/dir/f.txt", oselVolumeFtp), "ftp://host:21/dir/f.txt");
  EXPECT_EQ(oselwrapvolume__url("/https/host/f", oselVolumeHttps), "https://host/f");
}

TEST(OselWrapVolume, UserAndPasswordAreMaskedInLogText) {
  struct Case {
    const char* text;
    const char* masked;
  };
  for (Case c : {Case{"/ftp/user:secret@host/f", "/ftp/***@host/f"},
                 Case{"ftp://user:secret@host/a@b", "ftp://***@host/a@b"},
                 Case{"https://host/a@b", "https://host/a@b"},
                 Case{"/http/host/f", "/http/host/f"}, Case{"/zip/a@b.zip/f", "/zip/a@b.zip/f"}}) {
    EXPECT_EQ(oselwrapvolume__masked(c.text), c.masked) << c.text;
  }
}

class OselWrap : public OselRootTest {};

TEST_F(OselWrap, GzipTemporaryNamesDropTheFirstGzOfThePath) {
  EXPECT_EQ(oselwrapmount__gzipTemporaryFile(3, "/tmp/log.txt.gz"), rooted("/run/ziptmp/brol3_log.txt"));
  EXPECT_EQ(oselwrapmount__gzipTemporaryFile(0, "/a.gzdir/x.gz"), rooted("/run/ziptmp/brol0_x.gz"));
}

TEST_F(OselWrap, NullArgumentsFailAsTheSystemLibraryDoes) {
  errno = 0;
  EXPECT_EQ(__wrap_fopen("/tmp/x", nullptr), nullptr);
  EXPECT_EQ(errno, EINVAL);
  errno = 0;
  EXPECT_EQ(__wrap_fopen(nullptr, "r"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_EQ(__wrap_fclose(nullptr), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST_F(OselWrap, PlainFilesReachTheSystemLibraryUnchanged) {
  const std::string path = rooted("/plain.txt");
  FILE* file = fopen(path.c_str(), "w+");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fwrite("plain", 1, 5, file), 5u);
  rewind(file);
  char text[8] = {};
  EXPECT_EQ(fread(text, 1, sizeof text, file), 5u);
  EXPECT_STREQ(text, "plain");
  EXPECT_TRUE(feof(file));
  EXPECT_FALSE(ferror(file));
  EXPECT_EQ(fclose(file), 0);

  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_size, 5);
  DIR* dir = opendir(root_.c_str());
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(closedir(dir), 0);
  EXPECT_EQ(stat(rooted("/missing").c_str(), &status), -1);
  EXPECT_EQ(fopen(rooted("/missing").c_str(), "r"), nullptr);
}

TEST_F(OselWrap, ZipAndGzipStatLooksAtThePathWithoutPrefix) {
  oseltest__writeFile(rooted("/a.zip"), "12345");
  struct stat status;
  ASSERT_EQ(stat(("/zip" + rooted("/a.zip")).c_str(), &status), 0);
  EXPECT_EQ(status.st_size, 5);
  ASSERT_EQ(stat(("/gzip" + rooted("/a.zip")).c_str(), &status), 0);
  EXPECT_EQ(stat(("/zip" + rooted("/a.zip/inner")).c_str(), &status), -1);
}

TEST_F(OselWrap, RemoteVolumesCannotBeListed) {
  for (const char* path : {"/ftp/127.0.0.1/dir", "/https/127.0.0.1/dir", "/http/127.0.0.1/dir"}) {
    EXPECT_EQ(opendir(path), nullptr) << path;
  }
}

}  // namespace
