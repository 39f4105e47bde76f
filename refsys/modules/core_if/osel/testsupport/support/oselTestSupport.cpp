#include "support/oselTestSupport.h"

#include "oselappname.h"
#include "oselcommand.h"
#include "oselerroroutput.h"
#include "oselramlog.h"
#include "oselwrap.h"
#include "oselwrapmount.h"
#include "testchild.h"

#include <arpa/inet.h>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <signal.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct CapturedLines {
  std::mutex mutex;
  std::vector<std::string> errors;
  std::vector<std::string> ramlog;
};

// The layer's threads may still log while the program exits, after static
// objects are gone: the lines live in storage that exit never destroys.
CapturedLines& captured() {
  static CapturedLines* const kept = new CapturedLines;
  return *kept;
}

int captureError(const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  int length = vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  CapturedLines& lines = captured();
  std::lock_guard<std::mutex> lock(lines.mutex);
  lines.errors.push_back(text);
  return length;
}

int captureRamlog(const char* text) {
  CapturedLines& lines = captured();
  std::lock_guard<std::mutex> lock(lines.mutex);
  lines.ramlog.push_back(text);
  return 0;
}

}  // namespace

void OselRootTest::SetUp() {
  char pattern[] = "/tmp/oseltest.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  root_ = pattern;
  std::filesystem::create_directories(root_ + "/run/ziptmp");
  setenv("OSEL_ROOT", root_.c_str(), 1);
  osel_setApplicationName("brol");
  osel_setErrorReportFunction(captureError);
  oselramlog__setWriter(captureRamlog);
  oselwrap_doStaticInitialisaion();
}

void OselRootTest::TearDown() {
  osel_setErrorReportFunction(nullptr);
  oselramlog__setWriter(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string OselRootTest::mountDirectory(unsigned index) const {
  return oselwrapmount__mountDirectory(index);
}

std::vector<std::string> oseltest__errorLines() {
  CapturedLines& lines = captured();
  std::lock_guard<std::mutex> lock(lines.mutex);
  return lines.errors;
}

std::vector<std::string> oseltest__ramlogLines() {
  CapturedLines& lines = captured();
  std::lock_guard<std::mutex> lock(lines.mutex);
  return lines.ramlog;
}

bool oseltest__logged(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

void oseltest__writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string oseltest__readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

bool oseltest__exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

bool oseltest__writeThroughWrappers(const std::string& path, const std::string& content,
                                    const char* mode) {
  FILE* file = fopen(path.c_str(), mode);
  if (!file) return false;
  size_t written = fwrite(content.data(), 1, content.size(), file);
  return fclose(file) == 0 && written == content.size();
}

bool oseltest__readThroughWrappers(const std::string& path, std::string* content, const char* mode) {
  FILE* file = fopen(path.c_str(), mode);
  if (!file) return false;
  content->clear();
  char piece[100];
  while (!feof(file)) {
    size_t got = fread(piece, 1, sizeof piece, file);
    if (got == 0 && ferror(file)) break;
    content->append(piece, got);
  }
  bool failed = ferror(file) != 0;
  return fclose(file) == 0 && !failed;
}

int oseltest__runTool(const std::vector<std::string>& arguments, std::string* output,
                      const char* inputFile) {
  char pattern[] = "/tmp/oseltool.XXXXXX";
  int fd = mkstemp(pattern);
  close(fd);
  OselCommandIo io;
  io.outputFile = pattern;
  io.inputFile = inputFile;
  int status = oselcommand__run(arguments, io);
  if (output) *output = oseltest__readFile(pattern);
  unlink(pattern);
  return status;
}

void oseltest__makeZip(const std::string& archive,
                       const std::vector<std::pair<std::string, std::string>>& files) {
  char pattern[] = "/tmp/oselzipsource.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::vector<std::string> arguments = {"zip", "-q", "-r", "-y", archive, "--"};
  for (const auto& [name, content] : files) {
    std::filesystem::path file = std::string(pattern) + "/" + name;
    std::filesystem::create_directories(file.parent_path());
    oseltest__writeFile(file, content);
    arguments.push_back(name);
  }
  OselCommandIo io;
  io.workDirectory = pattern;
  EXPECT_EQ(oselcommand__run(arguments, io), 0);
  std::filesystem::remove_all(pattern);
}

std::string oseltest__zipListing(const std::string& archive) {
  std::string listing;
  EXPECT_EQ(oseltest__runTool({"unzip", "-l", "/dev/stdin"}, &listing, archive.c_str()), 0);
  return listing;
}

std::vector<std::string> oseltest__entries(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
    names.push_back(entry.path().filename());
  }
  return names;
}

OselTestServer::OselTestServer(const std::string& kind, const std::string& root,
                               const std::vector<std::string>& extra) {
  std::vector<std::string> arguments = {"/usr/bin/python3", OSEL_TEST_SUPPORT_DIR "/testservers.py", kind, root};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return;
  pid_ = testchild__fork();
  if (pid_ == 0) {
    dup2(out[1], 1);
    close(out[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  // The server prints its port once it listens.
  char text[16] = {};
  size_t length = 0;
  while (length < sizeof text - 1 && read(out[0], text + length, 1) == 1 && text[length] != '\n') ++length;
  close(out[0]);
  port_ = atoi(text);
}

OselTestServer::~OselTestServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

void OselServedTest::SetUp() {
  OselRootTest::SetUp();
  served_ = rooted("/served");
  std::filesystem::create_directories(served_ + "/dir");
  oseltest__writeFile(served_ + "/f.txt", "remote content");
}

void OselServedTest::TearDown() {
  server_.reset();
  OselRootTest::TearDown();
}

void OselServedTest::start(const std::string& kind, const std::vector<std::string>& extra) {
  kind_ = kind;
  server_ = std::make_unique<OselTestServer>(kind, served_, extra);
  ASSERT_GT(server_->port(), 0);
}

std::string OselServedTest::volumePath(const std::string& name, const std::string& login) const {
  return "/" + kind_ + "/" + (login.empty() ? "" : login + "@") + "127.0.0.1:" +
         std::to_string(server_->port()) + "/" + name;
}

OselClosedPort::OselClosedPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

OselClosedPort::~OselClosedPort() { close(fd_); }
