#include "support/oselTestSupport.h"

#include "oselcommand.h"
#include "oselcurl.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace oselcurl_http_test {

class HttpVolume : public OselServedTest {
 protected:
  // A self-signed certificate for 127.0.0.1; answers certificate and key.
  std::vector<std::string> makeCertificate() const {
    const std::string certificate = rooted("/cert.pem");
    const std::string key = rooted("/key.pem");
    EXPECT_EQ(oseltest__runTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                                 "-out", certificate, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                                 "subjectAltName=IP:127.0.0.1"}),
              0);
    return {certificate, key};
  }
};

TEST_F(HttpVolume, DownloadsAFileWithTheUsualReadLoop) {
  const std::string large(200000, 'L');
  oseltest__writeFile(served_ + "/large.bin", large);
  start("http");
  std::string content;
  ASSERT_TRUE(oseltest__readThroughWrappers(volumePath("f.txt"), &content));
  EXPECT_EQ(content, "remote content");
  ASSERT_TRUE(oseltest__readThroughWrappers(volumePath("large.bin"), &content));
  EXPECT_EQ(content, large);
}

TEST_F(HttpVolume, ReadsCountWholeItems) {
  struct Case {
    size_t fileSize;
    size_t items;
  };
  start("http");
  for (Case c : {Case{100, 3}, Case{50, 1}}) {
    oseltest__writeFile(served_ + "/items.bin", std::string(c.fileSize, 'i'));
    FILE* file = fopen(volumePath("items.bin").c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(feof(file));
    char buffer[90];
    EXPECT_EQ(fread(buffer, 30, 3, file), c.items) << c.fileSize;
    EXPECT_EQ(feof(file) != 0, c.fileSize <= 90) << c.fileSize;
    EXPECT_EQ(fclose(file), 0);
  }
}

TEST_F(HttpVolume, AnErrorStatusIsAFailedOpenNotFileContent) {
  start("http");
  errno = 0;
  EXPECT_EQ(fopen(volumePath("missing.txt").c_str(), "r"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(oseltest__logged(oseltest__errorLines(), "[CURL ERROR] urlFopen failed with CURLcode '"));
}

TEST_F(HttpVolume, ANameIsADirectoryOnlyWhenTheServerSaysSo) {
  start("http");
  struct stat status;
  ASSERT_EQ(stat(volumePath("dir").c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  ASSERT_EQ(stat(volumePath("f.txt").c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_size, 14);
  EXPECT_EQ(stat(volumePath("missing.txt").c_str(), &status), -1);
}

TEST_F(HttpVolume, HttpsWithTheCertificateGivenInTheSettings) {
  std::vector<std::string> certificate = makeCertificate();
  setenv("OSEL_CURL_CAINFO", certificate[0].c_str(), 1);
  start("https", certificate);
  std::string content;
  ASSERT_TRUE(oseltest__readThroughWrappers(volumePath("f.txt"), &content));
  EXPECT_EQ(content, "remote content");
  errno = 0;
  EXPECT_EQ(fopen(volumePath("missing.txt").c_str(), "r"), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(HttpVolume, HttpsRefusesAnUnknownCertificate) {
  unsetenv("OSEL_CURL_CAINFO");
  start("https", makeCertificate());
  std::string content;
  EXPECT_FALSE(oseltest__readThroughWrappers(volumePath("f.txt"), &content));
  EXPECT_TRUE(content.empty());
}

// The URL streams themselves, below the wrappers.
class HttpUrlStream : public HttpVolume {
 protected:
  UrlStream* open(const std::string& name) {
    CURLcode code = CURLE_OK;
    const std::string url = "http://127.0.0.1:" + std::to_string(server_->port()) + "/" + name;
    return urlFopen(url.c_str(), "r", &code);
  }
};

TEST_F(HttpUrlStream, ABrokenOffDownloadKeepsWhatArrived) {
  std::string content;
  for (int i = 0; content.size() < 1000; ++i) content += std::to_string(i) + ",";
  oseltest__writeFile(served_ + "/partial.bin", content);
  start("http");
  UrlStream* stream = open("partial.bin");
  ASSERT_NE(stream, nullptr);
  char buffer[4096];
  CURLcode code = CURLE_OK;
  EXPECT_EQ(urlFread(buffer, 1, sizeof buffer, stream, &code), 0u);
  EXPECT_EQ(code, CURLE_PARTIAL_FILE);
  EXPECT_FALSE(urlFeof(stream));
  // The next read serves the first half, which did arrive, and no second
  // transfer takes place.
  server_.reset();
  const size_t half = content.size() / 2;
  EXPECT_EQ(urlFread(buffer, 1, sizeof buffer, stream, &code), half);
  EXPECT_EQ(code, CURLE_OK);
  EXPECT_EQ(std::string(buffer, half), content.substr(0, half));
  EXPECT_EQ(urlFread(buffer, 1, sizeof buffer, stream, &code), 0u);
  EXPECT_TRUE(urlFeof(stream));
  EXPECT_EQ(urlFclose(stream), 0);
}

TEST_F(HttpUrlStream, ErrorIsTheSystemErrorLibcurlRecordedOrZero) {
  struct Case {
    const char* what;
    const char* name;
    bool serverGone;
    long error;
  };
  const Case cases[] = {
      {"broken off: no system error", "partial.bin", false, 0},
      {"server gone: connection refused", "f.txt", true, ECONNREFUSED},
  };
  oseltest__writeFile(served_ + "/partial.bin", std::string(1000, 'p'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start("http");
    UrlStream* stream = open(c.name);
    ASSERT_NE(stream, nullptr);
    if (c.serverGone) server_.reset();
    char buffer[4096];
    CURLcode code = CURLE_OK;
    EXPECT_EQ(urlFread(buffer, 1, sizeof buffer, stream, &code), 0u);
    EXPECT_NE(code, CURLE_OK);
    EXPECT_EQ(urlFerror(stream, &code), c.error);
    EXPECT_EQ(code, CURLE_OK);
    EXPECT_EQ(urlFclose(stream), 0);
  }
}

class UnreachableServer : public OselRootTest {};

TEST_F(UnreachableServer, OpenAndStatFailWithHostUnreachable) {
  OselClosedPort closed;
  for (const char* volume : {"/ftp", "/http", "/https"}) {
    const std::string path = std::string(volume) + "/127.0.0.1:" + std::to_string(closed.port()) + "/f.txt";
    for (const char* mode : {"r", "w"}) {
      errno = 0;
      EXPECT_EQ(fopen(path.c_str(), mode), nullptr) << path << " " << mode;
      EXPECT_EQ(errno, EHOSTUNREACH) << path << " " << mode;
    }
    struct stat status;
    errno = 0;
    EXPECT_EQ(stat(path.c_str(), &status), -1);
    EXPECT_EQ(errno, EHOSTUNREACH);
  }
}

}  // namespace
