// The console client (mode bit 0x400): a server started with it connects to
// the console on 127.0.0.1:19789, here a listener of the test, sends it the
// lines of its standard input, cleaned, and prints what comes back.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/ruvoServerProcess.h"
#include "testwait.h"

namespace ruvoconsoleclient_test {

constexpr uint16_t kConsolePort = 19789;

// A network namespace of this test process alone, its loopback up: the
// console port is free here whatever other servers run beside the test.
bool privateLoopback() {
  if (unshare(CLONE_NEWNET) != 0) return false;
  const int sd = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  bool up = sd >= 0 && ioctl(sd, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags = short(request.ifr_flags | IFF_UP);
  up = up && ioctl(sd, SIOCSIFFLAGS, &request) == 0;
  if (sd >= 0) close(sd);
  return up;
}

// Reads what arrives on fd within waitMs, until the text holds wanted.
bool readUntil(int fd, std::string& text, const std::string& wanted, int waitMs = testwait__patienceMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (text.find(wanted) == std::string::npos) {
    const int left =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) return false;
    char buffer[1024];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    text.append(buffer, size_t(n));
  }
  return true;
}

// A frame as the console sends it: 'R', 'U', four zero bytes, the length
// big-endian and the payload.
std::string frame(const std::string& payload) {
  std::string bytes = {'R', 'U', 0, 0, 0, 0, char(payload.size() >> 8), char(payload.size() & 0xFF)};
  return bytes + payload;
}

class RuvoConsoleClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(privateLoopback());
    // The console this client connects to, played by the test.
    listener = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(kConsolePort);
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, listen(listener, 1));

    int in[2], out[2];
    ASSERT_EQ(0, pipe2(in, O_CLOEXEC));
    ASSERT_EQ(0, pipe2(out, O_CLOEXEC));
    toServer = in[1];
    fromServer = out[0];
    RuvoServerOptionsS options;
    options.modeBits = "0x1500";  // module and link listeners, console client, console commands
    options.stdinFd = in[0];
    options.stdoutFd = out[1];
    server = std::make_unique<RuvoServerProcessC>(options);
    ASSERT_TRUE(server->start());
    close(in[0]);
    close(out[1]);

    pollfd p{listener, POLLIN, 0};
    ASSERT_EQ(1, poll(&p, 1, 5000)) << "the server connects to the console";
    console = accept(listener, nullptr, nullptr);
    ASSERT_GE(console, 0);
  }

  void TearDown() override {
    for (int fd : {console, listener, toServer, fromServer}) {
      if (fd >= 0) close(fd);
    }
  }

  void type(const std::string& line) { ASSERT_EQ(ssize_t(line.size()), write(toServer, line.data(), line.size())); }

  // The payload of the next frame from the client; empty when none comes.
  std::string nextFrame() {
    std::string bytes;
    if (!readUntil(console, pending, std::string("RU"))) return bytes;
    while (pending.size() >= 8) {
      const size_t length = size_t(uint8_t(pending[6])) << 8 | uint8_t(pending[7]);
      if (pending.size() >= 8 + length) {
        bytes = pending.substr(8, length);
        pending.erase(0, 8 + length);
        return bytes;
      }
      pollfd p{console, POLLIN, 0};
      char buffer[512];
      ssize_t n = poll(&p, 1, 5000) == 1 ? read(console, buffer, sizeof buffer) : 0;
      if (n <= 0) return bytes;
      pending.append(buffer, size_t(n));
    }
    return bytes;
  }

  int listener = -1, console = -1, toServer = -1, fromServer = -1;
  std::unique_ptr<RuvoServerProcessC> server;
  std::string pending;
};

TEST_F(RuvoConsoleClientTest, LinesGoCleanedToTheConsoleAndItsAnswersArePrinted) {
  struct Case {
    std::string typed, sent;
  };
  const Case cases[] = {
      {"  SDS   Show\n", "sds show"},
      {"\tHello\t\t World  \n", "hello\tworld"},
      {"Node 12 = x0\n", "node 12 = x0"},
  };
  std::string out;
  for (const Case& c : cases) {
    type(c.typed);
    EXPECT_EQ(c.sent + std::string(2, '\0'), nextFrame()) << c.typed;
    EXPECT_TRUE(readUntil(fromServer, out, "\x1b[1A\x1b[2KInput: " + c.sent + "\n")) << out;
  }

  // The input is read by a thread of its own name.
  std::vector<std::string> threads;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(server->pid()) + "/task")) {
    threads.push_back(ruvoTest__readFile(task.path().string() + "/comm"));
  }
  EXPECT_NE(threads.end(), std::find(threads.begin(), threads.end(), "stdinReadThread\n"));

  const std::string answer = "socket 7 listener";
  ASSERT_EQ(ssize_t(answer.size() + 9), write(console, (frame(answer + '\0')).data(), answer.size() + 9));
  EXPECT_TRUE(readUntil(fromServer, out, answer + "\n")) << out;
}

TEST_F(RuvoConsoleClientTest, TheLineExitEndsTheServerWithStatusZero) {
  type("  Exit  \n");
  int status = server->waitForEnd(testwait__patienceMs);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(0, WEXITSTATUS(status));
}

TEST_F(RuvoConsoleClientTest, ALastLineWithoutLineEndIsSentAndTheEndOfInputEndsTheServerWithStatusZero) {
  type("Sdbase Show");
  close(toServer);
  toServer = -1;
  EXPECT_EQ(std::string("sdbase show") + std::string(2, '\0'), nextFrame());
  int status = server->waitForEnd(testwait__patienceMs);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(0, WEXITSTATUS(status));
}

}  // namespace
