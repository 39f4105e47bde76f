// The exchange simulator that run.sh starts beside brol, run as a program
// against a private kernel server: its socket processes serve a socket
// owner played here, on the loopback port the offset setting gives.

#include "support/oselTestProgram.h"
#include "support/oselTestSupport.h"
#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace exchangesimulator_test {

const uint64_t bsd = 0xB5D0001;
const uint64_t socketHandle = 0x50C0001;

template <typename T>
void put(std::vector<uint8_t>& payload, size_t offset, T value) {
  memcpy(payload.data() + offset - 4, &value, sizeof value);  // the payload starts behind the number
}

template <typename T>
T at(const void* signal, size_t offset) {
  T value;
  memcpy(&value, static_cast<const uint8_t*>(signal) + offset, sizeof value);
  return value;
}

class ExchangeSimulator : public OselRootTest {
 protected:
  void SetUp() override {
    OselRootTest::SetUp();
    ASSERT_TRUE(server_.start()) << server_.output();
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      EXPECT_EQ(testpeers__waitChild(pid_, testwait__patienceMs), 0);  // a clean end on SIGTERM
    }
    OselRootTest::TearDown();
  }

  void run(const std::string& offset) {
    std::vector<std::string> environment = testpeers__rootedEnvironment(root_);
    environment.push_back("EXSIM_SKT_PORT_OFFSET=" + offset);
    pid_ = testpeers__runProgram(std::string(getenv("TEST_BINARY_DIR")) + "/testing/exchange/exchangesimulator",
                                 environment, out());
  }

  std::string out() const { return root_ + "/out"; }
  bool said(const std::string& line) const {
    return oseltest__eventually([&] { return oseltest__readFile(out()).find(line) != std::string::npos; });
  }

  TestPeerServerC server_;
  pid_t pid_ = -1;
};

TEST_F(ExchangeSimulator, ItsSocketProcessesListenOnTheApplicationPortPlusTheOffset) {
  const uint16_t loopbackPort = testpeers__freePort();
  ASSERT_GT(loopbackPort, 1077);
  run(std::to_string(loopbackPort - 1077));
  ASSERT_TRUE(said("socket processes isSktEventHandlerProc and dlPrcProc run")) << oseltest__readFile(out());

  RuvoLibEndpoint* me = testpeers__open("sktOwner");
  ASSERT_NE(me, nullptr);
  const uint32_t handler = testpeers__hunt(me, "isSktEventHandlerProc", testwait__patienceMs);
  ASSERT_NE(handler, 0u);
  // Subscribe and listen as a stream server socket of application port 1077.
  for (uint32_t request : {0x4B01u, 0x4B02u}) {
    std::vector<uint8_t> payload(44, 0);
    put(payload, 8, bsd);
    if (request == 0x4B01) {
      put<uint32_t>(payload, 16, 1077);
      put(payload, 24, htonl(1));
      put(payload, 28, htonl(1));
    } else {
      put(payload, 20, htonl(1));
      put(payload, 24, htonl(1));
    }
    put(payload, 32, socketHandle);
    ASSERT_EQ(testpeers__send(me, handler, request, 48, payload), 0);
    void* answer = testpeers__waitSignal(me, 0x4B03, testwait__patienceMs);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(answer)[12], 1);
    testpeers__free(me, answer);
  }
  EXPECT_TRUE(said("application port 1077 listens on 127.0.0.1:" + std::to_string(loopbackPort)));

  const int client = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(loopbackPort);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  void* incoming = testpeers__waitSignal(me, 0x4900, testwait__patienceMs);
  ASSERT_NE(incoming, nullptr);
  EXPECT_EQ(at<uint64_t>(incoming, 8), socketHandle);
  EXPECT_EQ(at<uint32_t>(incoming, 20), htonl(INADDR_LOOPBACK));
  testpeers__free(me, incoming);
  ASSERT_EQ(write(client, "terminal", 8), 8);
  void* data = testpeers__waitSignal(me, 0x4905, testwait__patienceMs);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(at<uint64_t>(data, 8), socketHandle);
  EXPECT_EQ(at<uint16_t>(data, 68), 8);
  EXPECT_EQ(memcmp(static_cast<uint8_t*>(data) + 76, "terminal", 8), 0);
  testpeers__free(me, data);
  // Consumed: the bridge reads on and sees the client go.
  std::vector<uint8_t> consumed(12, 0);
  put(consumed, 8, bsd);
  ASSERT_EQ(testpeers__send(me, handler, 0x4B00, 16, consumed), 0);
  close(client);
  void* closed = testpeers__waitSignal(me, 0x4907, testwait__patienceMs);
  ASSERT_NE(closed, nullptr);
  testpeers__free(me, closed);
  ruvo__close(me);
}

TEST_F(ExchangeSimulator, AnOffsetThatIsNoNumberEndsItAtOnce) {
  for (const char* offset : {"", "12x", "70000"}) {
    SCOPED_TRACE(offset);
    run(offset);
    EXPECT_EQ(testpeers__waitChild(pid_, testwait__patienceMs), 1 << 8);  // exit status 1
    pid_ = -1;
    EXPECT_NE(oseltest__readFile(out()).find("EXSIM_SKT_PORT_OFFSET is no port offset"), std::string::npos);
  }
}

}  // namespace
