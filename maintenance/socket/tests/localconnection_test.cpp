// Local connections of the exchange's own terminals and the watchdog step
// of the synchronous requests, against a real kernel server and the socket
// bridge, with a peer playing the exchange's telnet server.

#include "support/sktTestSupport.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace localconnection_test {

uint64_t handleAt(const SktBridgeBytes& bytes, size_t at) { return oseltest__field<uint64_t>(bytes, at); }

class DlSktLocal : public DlSktTest {
 protected:
  void SetUp() override {
    DlSktTest::SetUp();
    ASSERT_TRUE(telnet_.start());
  }

  // The telnet server's request for a local connection of a terminal.
  void requestLocalConnection(const EchoSocketC& socket) {
    OselBytes bytes(32, 0);
    const uint32_t number = 0x4908;
    const uint64_t handle = socket.handle();
    memcpy(bytes.data(), &number, 4);
    memcpy(bytes.data() + 8, &handle, 8);
    bytes[20] = 0x01;  // device family 0; port reference 0x012C, channel 3, net
    bytes[21] = 0x2C;
    bytes[23] = 3;
    sendToSelf(bytes);
  }

  OselRecordingPeerC telnet_{"iaSrvTelnetProc", {{0x4909, nullptr}}};
};

TEST_F(DlSktLocal, ATerminalGetsADeviceTransportAndTheAnswerTrue) {
  EchoSocketC socket;
  listening(socket);
  const int terminal = skttest__connect(bridge_.devicePort());
  ASSERT_GE(terminal, 0);
  ASSERT_TRUE(bridge_.waitForDeviceClients(1));
  bridge_.forget();
  requestLocalConnection(socket);
  ASSERT_TRUE(pumpUntil([&] { return !telnet_.received().empty(); }));
  const OselBytes answer = telnet_.received()[0];
  EXPECT_EQ(answer.size(), 12u);
  EXPECT_EQ(answer[8], 1);
  EXPECT_EQ(socket.connections, 1);
  ASSERT_NE(socket.getRemoteAddress(), nullptr);
  EXPECT_EQ(socket.getRemoteAddress()->getFamily(), DlTypFamilyVindral);
  EXPECT_FALSE(socket.getListeningStatus());
  // The listening transport went, the device one came.
  EXPECT_EQ(bridge_.received(0x4B04).size(), 1u);
  ASSERT_EQ(bridge_.received(0x4A0E).size(), 1u);
  const SktBridgeBytes open = bridge_.received(0x4A0E)[0];
  EXPECT_EQ(open.size(), 40u);
  EXPECT_EQ(oseltest__field<uint16_t>(open, 16), 0x012C);
  EXPECT_EQ(oseltest__field<uint16_t>(open, 18), 3);
  EXPECT_EQ(open[24], 0);
  EXPECT_EQ(handleAt(open, 32), socket.handle());

  skttest__write(terminal, "dev");
  EXPECT_TRUE(pumpUntil([&] { return socket.received == "dev"; }));
  EXPECT_EQ(skttest__read(terminal, 3), "dev");
  ASSERT_TRUE(bridge_.waitFor(0x4A07, 1));
  const uint64_t device = handleAt(bridge_.received(0x4A07)[0], 16);
  EXPECT_NE(device, 0u);
  ASSERT_EQ(bridge_.received(0x4A03).size(), 1u);
  EXPECT_EQ(handleAt(bridge_.received(0x4A03)[0], 16), device);

  // A device transport takes no options.
  socket.setSocketOptions(DlTypSocketLocalBind);
  ASSERT_TRUE(exchange_.waitForReport(28402));
  EXPECT_EQ(exchange_.reports().back().severity, 'W');
  EXPECT_EQ(exchange_.reports().back().p1, static_cast<uint32_t>(DlTypSocketLocalBind));

  // A device socket's close after a time is passed on unchanged.
  socket.closeConnectionAfterTimeout(200);
  ASSERT_TRUE(bridge_.waitFor(0x4A16, 1));
  const SktBridgeBytes later = bridge_.received(0x4A16)[0];
  EXPECT_EQ(later.size(), 24u);
  EXPECT_EQ(handleAt(later, 8), device);
  EXPECT_EQ(ntohl(oseltest__field<uint32_t>(later, 16)), 200u);
  EXPECT_TRUE(pumpUntil([&] { return socket.closes == 1; }));
  close(terminal);
}

TEST_F(DlSktLocal, ARequestWhileNotListeningIsRefused) {
  EchoSocketC socket;
  requestLocalConnection(socket);
  ASSERT_TRUE(pumpUntil([&] { return !telnet_.received().empty(); }));
  EXPECT_EQ(telnet_.received()[0][8], 0);
  EXPECT_EQ(socket.connections, 0);
  EXPECT_TRUE(bridge_.received(0x4A0E).empty());
}

TEST_F(DlSktLocal, AnInternetPeerIsToldToUseTelnet) {
  EchoSocketC target(DlTypFamilyInternet, DlTypSocketTypeStream, 1078);
  listening(target);
  EchoSocketC socket;
  const int client = connectClient(socket);
  const DlTypTcpipAddressC peer(0x7F000001, DlTypApplicationPortC(static_cast<unsigned short>(5)));
  EXPECT_EQ(socket.makeLocalConnection(&peer, DlTypApplicationPortC(static_cast<unsigned short>(1078))), 0u);
  const std::string text =
      "It is not possible to make a connection to a LOCAL> application from the REMOTE> prompt, sorry.\r\n"
      "If remote access is allowed, you should be able to access this service by connecting to port 1078 with a "
      "telnet client\r\n";
  EXPECT_EQ(skttest__read(client, text.size()), text);
  ASSERT_EQ(bridge_.received(0x490E).size(), 1u);
  const SktBridgeBytes find = bridge_.received(0x490E)[0];
  EXPECT_EQ(find.size(), 32u);
  EXPECT_EQ(handleAt(find, 8), 0u);
  EXPECT_EQ(ntohl(oseltest__field<uint32_t>(find, 20)), 1u);
  EXPECT_EQ(ntohs(oseltest__field<uint16_t>(find, 24)), 1078);
  EXPECT_EQ(oseltest__field<uint32_t>(find, 28), 0u);
  // No listener on a port: nothing more is asked or sent.
  EXPECT_EQ(socket.makeLocalConnection(&peer, DlTypApplicationPortC(static_cast<unsigned short>(1999))), 0u);
  EXPECT_EQ(bridge_.received(0x4B08).size(), 1u);
  close(client);
}

TEST_F(DlSktOtherListener, ADevicePeerIsOfferedToTheListenerOfAnotherProcess) {
  const struct {
    const char* name;
    unsigned short port;
    bool accepts;
    bool asked;
    DlSktHandle result;
  } rows[] = {
      {"accepted: the listener's handle", 1079, true, true, listenerHandle},
      {"refused: none", 1079, false, true, 0},
      {"no listener on the port: nothing asked", 1999, true, false, 0},
  };
  const DlTypDeviceAddressC terminal(SmPortReferenceC(0x012C), 3);
  EchoSocketC socket;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    answer_ = row.accepts ? 1 : 0;
    owner_.take();
    EXPECT_EQ(socket.makeLocalConnection(&terminal, DlTypApplicationPortC(row.port)), row.result);
    const std::vector<OselBytes> asked = owner_.take();
    ASSERT_EQ(asked.size(), row.asked ? 1u : 0u);
    if (!row.asked) continue;
    EXPECT_EQ(oseltest__field<uint32_t>(asked[0], 0), 0x4908u);
    EXPECT_EQ(asked[0].size(), 32u);
    EXPECT_EQ(handleAt(asked[0], 8), listenerHandle);
    // The peer's address record: device family, port reference and channel, net.
    EXPECT_EQ(OselBytes(asked[0].begin() + 16, asked[0].begin() + 24), OselBytes({0, 0, 0, 0, 0x01, 0x2C, 0, 3}));
  }
  EXPECT_EQ(reports(28381), 0u);
}

TEST_F(DlSktTest, APendingWatchdogPingIsAnsweredBeforeTheWait) {
  // A marker sent after the ping: once it is here, so is the ping before it.
  const unsigned marker = 0x7E57;
  std::atomic<bool> done{false};
  std::thread watchdog([&done] {
    RuvoLibEndpoint* endpoint = testpeers__open("sktPinger");
    const uint32_t tester = testpeers__hunt(endpoint, "oselTester", 2000);
    testpeers__send(endpoint, tester, 0x1C07, 12);
    testpeers__send(endpoint, tester, marker, 8);
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ruvo__close(endpoint);
  });
  SigRec* arrived = OsLibDeviceSynchFacadeC::receiveSigTmo(10000, marker);
  EXPECT_NE(arrived, nullptr);
  if (arrived != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&arrived);
  EchoSocketC socket;
  DlTypError error = DlTypErrorNone;
  EXPECT_TRUE(socket.open(error, nullptr));
  done = true;
  watchdog.join();
  // The subscribe took the ping and confirmed it to the watchdog process.
  EXPECT_TRUE(exchange_.waitFor("smUtiWdogProc", 0x1C08, 1));
  EXPECT_EQ(OsLibDeviceSynchFacadeC::receiveSigIf(0x1C07), nullptr);
}

}  // namespace
