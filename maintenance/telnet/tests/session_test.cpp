// The listener with its limit of one session and a session's output queue
// with flow control, against a real kernel server and the socket bridge.

#include "support/telnetTestSupport.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "testwait.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace session_test {

const std::string opening = tlntest__bytes({255, 254, 1, 255, 251, 1, 255, 251, 3});

class TelnetSession : public TelnetTest {
 protected:
  // A logged-in session whose menu was read.
  int session() {
    const int client = loggedInClient();
    readUntil(client, "MAIN MENU\r\n");
    EXPECT_NE(TestMonitorC::current, nullptr);
    return client;
  }

  // The session's next send is taken but flow-controlled: the session waits.
  void waitingSession(int client) {
    bridge_.saturateNextSend(300);
    EXPECT_TRUE(TestMonitorC::current->send("w"));
    readUntil(client, "w");
    EXPECT_FALSE(TestMonitorC::current->readyToSend());
  }

  // A send-allowed indication of the socket processes for the session's socket.
  void sendAllowed() {
    OselBytes bytes(32, 0);
    const uint32_t number = 0x4904;
    const uint64_t handle = TestMonitorC::current->socketHandle();
    const uint32_t none = htonl(255);
    memcpy(bytes.data(), &number, 4);
    memcpy(bytes.data() + 8, &handle, 8);
    memcpy(bytes.data() + 16, &none, 4);
    sendToSelf(bytes);
  }
};

TEST_F(TelnetSession, ASecondClientIsServedOnlyAfterTheFirstEnds) {
  const int first = session();
  // The spare socket is opened but does not listen.
  EXPECT_EQ(bridge_.tcpPort(1077, 300), 0);
  EXPECT_EQ(bridge_.received(0x4B01).size(), 2u);
  EXPECT_EQ(bridge_.received(0x4B02).size(), 1u);
  tlntest__write(first, tlntest__bytes({3}));
  EXPECT_EQ(readUntil(first, ""), "Goodbye - Main\n\r\r\n");
  EXPECT_TRUE(pumpUntil([&] { return bridge_.tcpPort(1077, 0) != 0; }));
  EXPECT_EQ(bridge_.received(0x4B01).size(), 2u);
  EXPECT_EQ(bridge_.received(0x4B02).size(), 2u);
  const int second = connectClient();
  ASSERT_GE(second, 0);
  EXPECT_EQ(readUntil(second, opening), opening);
  close(first);
  close(second);
}

TEST_F(TelnetSession, SmallOutputsAreMergedWhileTheSessionWaits) {
  const int client = session();
  struct CaseS {
    const char* name;
    size_t first, second;
    std::vector<size_t> sent;
  };
  const CaseS cases[] = {
      {"700 and 700 stay apart", 700, 700, {700, 700}},
      {"600 and 600 are merged", 600, 600, {1200}},
      {"1320 in all are merged", 1000, 320, {1320}},
  };
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    waitingSession(client);
    const size_t before = bridge_.received(0x4B08).size();
    EXPECT_TRUE(TestMonitorC::current->send(std::string(row.first, 'a').c_str()));
    EXPECT_TRUE(TestMonitorC::current->send(std::string(row.second, 'b').c_str()));
    EXPECT_EQ(bridge_.received(0x4B08).size(), before);
    EXPECT_TRUE(pumpUntil([&] { return TestMonitorC::current->readyToSend(); }));
    const std::vector<size_t> lengths = tlntest__sendLengths(bridge_);
    EXPECT_EQ(std::vector<size_t>(lengths.begin() + static_cast<long>(before), lengths.end()), row.sent);
    EXPECT_EQ(readUntil(client, std::string(row.second, 'b')),
              std::string(row.first, 'a') + std::string(row.second, 'b'));
  }
  EXPECT_EQ(reports(28210), 0u);
  close(client);
}

TEST_F(TelnetSession, SaturationDropsAndSendAllowed) {
  const int client = session();
  const std::string chunk(1000, 'z');
  // Saturated at the high mark: the producer is told to pause.
  waitingSession(client);
  int accepted = 0;
  while (TestMonitorC::current->send(chunk.c_str())) ++accepted;
  EXPECT_EQ(accepted, 191);
  EXPECT_TRUE(pumpUntil([&] { return TestMonitorC::current->readyToSend(); }));
  EXPECT_TRUE(pumpUntil([&] { return seen(0x5A05) == 1; }));
  EXPECT_EQ(readCount(client, 192000).size(), 192000u);

  // Above 255679 queued bytes new output is dropped, reported once.
  waitingSession(client);
  for (int i = 0; i < 256; ++i) TestMonitorC::current->send(chunk.c_str());
  EXPECT_FALSE(TestMonitorC::current->send("dropped"));
  EXPECT_FALSE(TestMonitorC::current->send("dropped too"));
  EXPECT_TRUE(exchange_.waitForReport(28366));
  EXPECT_TRUE(pumpUntil([&] { return TestMonitorC::current->readyToSend(); }));
  EXPECT_EQ(readCount(client, 256000).size(), 256000u);
  EXPECT_EQ(reports(28366), 1u);

  // A send-allowed while the session does not wait.
  EXPECT_EQ(reports(28210), 0u);
  sendAllowed();
  EXPECT_TRUE(pumpUntil([&] { return reports(28210) == 1; }));
  for (const ExchangeSimC::ReportS& report : exchange_.reports()) {
    if (report.code != 28210 && report.code != 28366) continue;
    EXPECT_EQ(report.severity, 'W');
    EXPECT_EQ(report.code == 28210 ? report.p1 : report.p2, 1077u);
  }
  close(client);
}

TEST_F(TelnetSession, OnlyTheOwnSessionsStopReachesTheListener) {
  const int client = session();
  const uint64_t socket = TestMonitorC::current->socketHandle();
  const uint64_t listener = dlSktHandleOf(listener_.get());
  auto stopRequest = [listener](uint64_t handle) {
    OselBytes bytes(32, 0);
    const uint32_t number = 0x5A02;
    memcpy(bytes.data(), &number, 4);
    memcpy(bytes.data() + 8, &handle, 8);
    memcpy(bytes.data() + 16, &listener, 8);
    return bytes;
  };
  // From a process of another program.
  const OselBytes request = stopRequest(socket);
  // The sender stays registered until its request was handled.
  std::atomic<bool> handled{false};
  std::thread peer([&request, &handled] {
    RuvoLibEndpoint* foreign = testpeers__open("foreignPeer");
    if (foreign == nullptr) return;
    const uint32_t me = testpeers__hunt(foreign, "oselTester", testwait__patienceMs);
    testpeers__send(foreign, me, 0x5A02, 32, OselBytes(request.begin() + 4, request.end()));
    while (!handled) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ruvo__close(foreign);
  });
  EXPECT_TRUE(pumpUntil([&] { return seen(0x5A02) == 1; }));
  handled = true;
  peer.join();
  // From this program, naming a socket the listener does not have.
  sendToSelf(stopRequest(socket + 8));
  EXPECT_TRUE(pumpUntil([&] { return seen(0x5A02) == 2; }));
  ASSERT_NE(TestMonitorC::current, nullptr);
  tlntest__write(client, "q\r");
  EXPECT_NE(readUntil(client, "main?\r\n").find("main?"), std::string::npos);

  // stop twice: one request, the session and its socket go.
  EXPECT_TRUE(TestMonitorC::current->stop(false));
  EXPECT_FALSE(TestMonitorC::current->stop(false));
  EXPECT_TRUE(pumpUntil([&] { return TestMonitorC::current == nullptr; }));
  pumpUntil([] { return false; }, 300);
  EXPECT_EQ(seen(0x5A02), 3u);
  EXPECT_EQ(readUntil(client, ""), "Goodbye - Main\n\r\r\n");
  close(client);
}

}  // namespace
