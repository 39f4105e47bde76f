// Clients that fail the socket processes' bridge: one that resets while
// output follows, one that stops reading. Either is dropped and every other
// client is still served, as when the exchange simulator runs the bridge
// (a program that does not ignore SIGPIPE).

#include "support/telnetTestSupport.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace bridgeclients_test {

const std::string opening = tlntest__bytes({255, 254, 1, 255, 251, 1, 255, 251, 3});

class TelnetBridgeClients : public TelnetTest {
 protected:
  explicit TelnetBridgeClients(SktBridgePortsS ports = {}) : TelnetTest({}, ports) {}

  void SetUp() override {
    previous_ = signal(SIGPIPE, SIG_DFL);
    TelnetTest::SetUp();
  }
  void TearDown() override {
    TelnetTest::TearDown();
    signal(SIGPIPE, previous_);
  }

  // Closes the client with a reset instead of an orderly end.
  static void reset(int client) {
    const linger abort{1, 0};
    setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(client);
  }

  // A new client of the application port gets the opening negotiation.
  void expectServed(uint16_t applicationPort) {
    ASSERT_TRUE(pumpUntil([&] { return bridge_.tcpPort(applicationPort, 0) != 0; }));
    const int next = connectClient(applicationPort);
    ASSERT_GE(next, 0);
    EXPECT_EQ(readUntil(next, opening), opening);
    close(next);
  }

  void (*previous_)(int) = SIG_DFL;
};

TEST_F(TelnetBridgeClients, AClientThatResetsWhileOutputFollowsIsDropped) {
  const int client = loggedInClient();
  readUntil(client, "MAIN MENU\r\n");
  tlntest__write(client, "q");
  // Held back: until it is acknowledged the bridge reads nothing more of
  // the client, so only its writes meet the reset.
  SigRec* typed = OsLibDeviceSynchFacadeC::receiveSigTmo(5000, 0x4905);
  ASSERT_NE(typed, nullptr);
  reset(client);
  for (int i = 0; i < 4; ++i) TestMonitorC::current->send("output\r\n");
  listener_->handleSig(typed);
  if (typed != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&typed);
  EXPECT_TRUE(pumpUntil([] { return TestMonitorC::live == 0; }));
  expectServed(1077);
}

TEST_F(TelnetBridgeClients, AClientThatStopsReadingIsDroppedPastTheLimitAndTheOthersAreServed) {
  openSecondListener(1078);
  const int other = loggedInClient("secret", 1078);
  readUntil(other, "MAIN MENU\r\n");
  const int stalled = loggedInClient();
  readUntil(stalled, "MAIN MENU\r\n");
  TestMonitorC* session = TestMonitorC::current;
  ASSERT_NE(session, nullptr);
  ASSERT_EQ(TestMonitorC::live, 2);
  // Far more than the loopback buffers and the bridge's limit hold together.
  const std::string block(60000, 'o');
  size_t offered = 0;
  while (offered < 64 * SktBridgeC::pendingLimit &&
         session->send(block.c_str(), static_cast<unsigned short>(block.size())))
    offered += block.size();
  EXPECT_TRUE(pumpUntil([] { return TestMonitorC::live == 1; }));
  // The stalled client was cut off after a bounded amount of output.
  const std::string got = readUntil(stalled, "");
  EXPECT_LT(got.size(), offered);
  close(stalled);

  tlntest__write(other, "q\r");
  EXPECT_EQ(readUntil(other, "main?\r\n"), "q\r\nmain?\r\n");
  close(other);
  expectServed(1077);
}

// The bridge keeping what it received within a small limit.
class TelnetBridgeKeeping : public TelnetBridgeClients {
 protected:
  static constexpr size_t limit = 64 * 1024;
  TelnetBridgeKeeping() : TelnetBridgeClients(keeping()) {}
  static SktBridgePortsS keeping() {
    SktBridgePortsS ports;
    ports.keepLimit = limit;
    return ports;
  }
};

TEST_F(TelnetBridgeKeeping, OnlyTheNewestSignalsWithinTheLimitAreKept) {
  const int client = loggedInClient();
  readUntil(client, "MAIN MENU\r\n");
  const int blocks = 200;
  for (int i = 0; i < blocks; ++i) {
    const std::string block = std::to_string(i) + std::string(1000, '.');
    TestMonitorC::current->send(block.c_str(), static_cast<unsigned short>(block.size()));
  }
  const std::string last = std::to_string(blocks - 1) + std::string(1000, '.');
  EXPECT_NE(readUntil(client, last).find(last), std::string::npos);
  const std::vector<SktBridgeBytes> sends = bridge_.received(0x4B08);
  size_t kept = 0;
  for (const SktBridgeBytes& send : sends) kept += send.size();
  EXPECT_LE(kept, limit);
  ASSERT_FALSE(sends.empty());
  EXPECT_LT(sends.size(), static_cast<size_t>(blocks));
  const SktBridgeBytes& newest = sends.back();
  EXPECT_EQ(std::string(newest.end() - 4 - static_cast<long>(last.size()), newest.end() - 4), last);
  close(client);
}

}  // namespace
