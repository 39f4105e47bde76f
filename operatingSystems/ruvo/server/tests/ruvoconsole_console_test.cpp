// The console on 127.0.0.1:19789: "sds show" lists the socket table, and
// frames the console cannot use leave the server running.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/ruvoServerProcess.h"
#include "support/ruvoTestModule.h"

namespace ruvoconsole_console_test {

constexpr uint16_t kConsolePort = 19789;

class ConsoleClient {
 public:
  ConsoleClient() : fd_(ruvoTest__connectLoopback(kConsolePort)) {}
  ~ConsoleClient() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

  bool sendRaw(const std::vector<uint8_t>& bytes) {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
  }
  // A frame whose payload is the line, its zero and one byte more, as the console client sends it.
  bool sendLine(const std::string& line) { return sendRaw(frame(line + std::string(2, '\0'))); }
  static std::vector<uint8_t> frame(const std::string& payload) {
    std::vector<uint8_t> bytes = {'R', 'U', 0, 0, 0, 0, uint8_t(payload.size() >> 8), uint8_t(payload.size())};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
  }

  // The texts of the frames that arrive until nothing comes for quietMs.
  std::vector<std::string> readFrames(int quietMs = 500) {
    std::vector<std::string> texts;
    std::vector<uint8_t> stream;
    uint8_t buffer[4096];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, quietMs) <= 0) break;
      ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      stream.insert(stream.end(), buffer, buffer + n);
    }
    size_t at = 0;
    while (stream.size() >= at + 8) {
      EXPECT_EQ('R', stream[at]);
      EXPECT_EQ('U', stream[at + 1]);
      size_t length = size_t(stream[at + 6]) << 8 | stream[at + 7];
      if (stream.size() < at + 8 + length) break;
      EXPECT_GT(length, 0u);
      EXPECT_EQ(0, stream[at + 8 + length - 1]) << "each text ends with its zero";
      texts.emplace_back(reinterpret_cast<const char*>(stream.data() + at + 8));
      at += 8 + length;
    }
    return texts;
  }

 private:
  int fd_ = -1;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The console port belongs to whichever server bound it first: start ours
// until its own TCP listener shows in the listing (another test's server may
// hold the port for a while).
class RuvoConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
      RuvoServerOptionsS options;
      options.tcp = true;
      options.modeBits = "0x1300";  // the built-in bits: listeners, console server and commands
      server = std::make_unique<RuvoServerProcessC>(options);
      ASSERT_TRUE(server->start());
      ConsoleClient probe;
      if (probe.ok() && probe.sendLine("sds show") && joined(probe.readFrames()).find(ownListener()) != std::string::npos) {
        return;
      }
      server.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    FAIL() << "the console port stayed taken";
  }
  std::string ownListener() const {
    char text[32];
    std::snprintf(text, sizeof text, "127.  0.  0.  1:%5u", unsigned(server->tcpPort()));
    return text;
  }

  std::unique_ptr<RuvoServerProcessC> server;
};

TEST_F(RuvoConsoleTest, SdsShowListsTheSocketTableOneFramePerLine) {
  auto module = server->connectTcp();
  ASSERT_TRUE(module && module->handshake("conmod"));
  ConsoleClient console;
  ASSERT_TRUE(console.ok());
  ASSERT_TRUE(console.sendLine("sds show"));
  std::vector<std::string> lines = console.readFrames();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ("", lines.front()) << "the answer opens with an empty text";
  EXPECT_EQ("", lines.back()) << "and closes with one";
  std::string text = joined(lines);
  // The module listeners, the console listener and connection, the module connection.
  size_t listener = text.find("sockIpV4=" + ownListener());
  ASSERT_NE(std::string::npos, listener) << text;
  EXPECT_NE(std::string::npos, text.find("sockIpV4=" + ownListener(), listener + 1)) << "the module connection: " << text;
  EXPECT_NE(std::string::npos, text.find("sockIpV4=127.  0.  0.  1:19789  peerIpV4=127.  0.  0.  1:")) << text;
  size_t entries = 0;
  for (const auto& line : lines) entries += line.rfind("sdRef=0x", 0) == 0;
  EXPECT_GE(entries, 5u) << text;

  // The level alone runs nothing; "sdbase show" answers with its ring.
  ASSERT_TRUE(console.sendLine("sds"));
  EXPECT_TRUE(console.readFrames(300).empty());
  ASSERT_TRUE(console.sendLine("sdbase show"));
  std::vector<std::string> ring = console.readFrames();
  ASSERT_GE(ring.size(), 2u);
  EXPECT_EQ("", ring.front());
}

TEST_F(RuvoConsoleTest, GarbageFramesLeaveTheServerRunning) {
  const std::vector<std::vector<uint8_t>> garbage = {
      ConsoleClient::frame(""),                           // an empty frame
      ConsoleClient::frame("sds show"),                   // a line without its zero
      ConsoleClient::frame(std::string(3000, 'x')),       // a long word
      ConsoleClient::frame(std::string(100, ' ')),        // only blanks
      ConsoleClient::frame(std::string("sds\0show", 8)),  // zeros in the line
      {'X', 'Y', 0, 0, 0, 0, 0, 1, '?'},                  // a frame of another kind
  };
  ConsoleClient console;
  ASSERT_TRUE(console.ok());
  for (const auto& bytes : garbage) ASSERT_TRUE(console.sendRaw(bytes));
  console.readFrames(300);
  ASSERT_TRUE(server->alive());

  // A frame cut off by its connection's end.
  {
    ConsoleClient cut;
    ASSERT_TRUE(cut.sendRaw({'R', 'U', 0, 0, 0, 0, 0x10, 0, 's', 'd'}));
  }
  ConsoleClient after;
  ASSERT_TRUE(after.ok());
  ASSERT_TRUE(after.sendLine("sds show"));
  EXPECT_NE(std::string::npos, joined(after.readFrames()).find(ownListener()));
  EXPECT_TRUE(server->alive());
  EXPECT_TRUE(server->connect()) << "modules still connect";
}

}  // namespace
