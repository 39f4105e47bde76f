#pragma once
// Shared set-up of the file-wrapper tests: a temporary OSEL_ROOT with
// "/run/ziptmp", the program name "brol", the layer's error output and
// ramlog captured, and the real tools and servers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class OselRootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Path below the temporary root.
  std::string rooted(const std::string& path) const { return root_ + path; }
  std::string mountDirectory(unsigned index) const;

  std::string root_;
};

// Lines written to the error output and to the ramlog since the test began.
std::vector<std::string> oseltest__errorLines();
std::vector<std::string> oseltest__ramlogLines();
bool oseltest__logged(const std::vector<std::string>& lines, const std::string& part);

// Plain file access that bypasses the wrappers.
void oseltest__writeFile(const std::string& path, const std::string& content);
std::string oseltest__readFile(const std::string& path);
bool oseltest__exists(const std::string& path);

// Writes and reads a whole file through the wrappers; false when the open fails.
bool oseltest__writeThroughWrappers(const std::string& path, const std::string& content,
                                    const char* mode = "w");
bool oseltest__readThroughWrappers(const std::string& path, std::string* content,
                                   const char* mode = "r");

// Runs a tool and answers its exit status; its standard output goes to
// *output, its standard input comes from inputFile.
int oseltest__runTool(const std::vector<std::string>& arguments, std::string* output = nullptr,
                      const char* inputFile = nullptr);

// Packs the files (name, content) into a new zip archive with the zip tool.
void oseltest__makeZip(const std::string& archive,
                       const std::vector<std::pair<std::string, std::string>>& files);

// "unzip -l" of the archive.
std::string oseltest__zipListing(const std::string& archive);

// Entries of the directory, without "." and "..".
std::vector<std::string> oseltest__entries(const std::string& directory);

// A local server (testservers.py) on a free loopback port, stopped with the object.
class OselTestServer {
 public:
  // kind "ftp", "http" or "https" (the last needs certificate and key).
  OselTestServer(const std::string& kind, const std::string& root,
                 const std::vector<std::string>& extra = {});
  ~OselTestServer();
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// A served tree ("dir/" and "f.txt" holding "remote content") below the
// temporary root, and a server for it once started.
class OselServedTest : public OselRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void start(const std::string& kind, const std::vector<std::string>& extra = {});
  // "/" + kind + "/" + login + "@" (when given) + "127.0.0.1:" + port + "/" + name
  std::string volumePath(const std::string& name, const std::string& login = "") const;

  std::string served_;
  std::string kind_;
  std::unique_ptr<OselTestServer> server_;
};

// A loopback port held bound without listening: connects are refused.
class OselClosedPort {
 public:
  OselClosedPort();
  ~OselClosedPort();
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};
