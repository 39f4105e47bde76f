// The socket layer against a real kernel server and the socket bridge: a
// stream server socket on application port 1077 owned by this test's layer
// process serves real TCP clients; the requests the bridge gets are checked
// byte for byte.

#include "support/sktTestSupport.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "testwait.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace socket_test {

uint32_t net32(const SktBridgeBytes& bytes, size_t at) { return ntohl(oseltest__field<uint32_t>(bytes, at)); }
uint16_t net16(const SktBridgeBytes& bytes, size_t at) { return ntohs(oseltest__field<uint16_t>(bytes, at)); }
uint64_t handleAt(const SktBridgeBytes& bytes, size_t at) { return oseltest__field<uint64_t>(bytes, at); }
std::string payload(const SktBridgeBytes& bytes) {
  const uint16_t length = oseltest__field<uint16_t>(bytes, 68);
  return std::string(bytes.begin() + 76, bytes.begin() + 76 + length);
}

TEST_F(DlSktTest, AClientGetsItsBytesBackThroughSocat) {
  EchoSocketC socket;
  const uint16_t port = listening(socket);
  ASSERT_NE(port, 0);
  // The client's input stays open until the test closes it, so that it
  // closes only once its bytes came back, however long that takes.
  const std::string output = rooted("/socat.out");
  char command[200];
  snprintf(command, sizeof command, "(printf 'hello socket'; cat) | socat - TCP:127.0.0.1:%u > %s", port,
           output.c_str());
  FILE* input = popen(command, "w");
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(pumpUntil([&] { return socket.received == "hello socket"; }));
  EXPECT_TRUE(testwait__until([&] { return oseltest__readFile(output) == "hello socket"; }, testwait__patienceMs));
  pclose(input);
  // The client's close comes back as 0x4907; the socket listens again.
  EXPECT_TRUE(pumpUntil([&] { return socket.closes == 1 && bridge_.tcpPort(1077, 0) != 0; }));
  EXPECT_EQ(oseltest__readFile(output), "hello socket");
  EXPECT_EQ(socket.connections, 1);
  EXPECT_TRUE(socket.getListeningStatus());

  // A second client is served by the re-armed socket.
  const int second = skttest__connect(bridge_.tcpPort(1077));
  ASSERT_GE(second, 0);
  EXPECT_TRUE(pumpUntil([&] { return socket.connections == 2; }));
  skttest__write(second, "again");
  EXPECT_TRUE(pumpUntil([&] { return socket.received == "hello socketagain"; }));
  EXPECT_EQ(skttest__read(second, 5), "again");
  close(second);
}

TEST_F(DlSktTest, RequestsCarryTheirFieldsAtTheirOffsets) {
  EchoSocketC socket;
  const int client = connectClient(socket);
  skttest__write(client, "ping");
  ASSERT_TRUE(pumpUntil([&] { return socket.received == "ping"; }));
  EXPECT_EQ(skttest__read(client, 4), "ping");
  DlTypError error = DlTypErrorNone;
  EXPECT_TRUE(socket.close(error));
  const uint64_t handle = socket.handle();
  const uint32_t me = OsLibDeviceSynchFacadeC::getCurrentPid();

  ASSERT_EQ(bridge_.received(0x4B01).size(), 1u);
  const SktBridgeBytes subscribe = bridge_.received(0x4B01)[0];
  const uint64_t bsd = handleAt(subscribe, 8);
  const SktBridgeBytes listen = bridge_.received(0x4B02).at(0);
  const SktBridgeBytes add = bridge_.received(0x490A).at(0);
  const SktBridgeBytes send = bridge_.received(0x4B08).at(0);
  struct RowS {
    const char* name;
    const SktBridgeBytes& bytes;
    size_t size;
    std::vector<std::pair<size_t, uint64_t>> fields;  // offset, value as read below
  };
  // Values: 64-bit handles in host order, the rest in network order.
  const RowS rows[] = {
      {"subscribe", subscribe, 48,
       {{16, 1077}, {20, 0}, {24, DlTypSocketTypeStream}, {28, DlTypSktRoleServer}, {32, handle}, {40, 0}}},
      {"listen", listen, 48,
       {{8, bsd}, {16, 0}, {20, DlTypSocketTypeStream}, {24, DlTypSktRoleServer}, {32, handle}, {40, 0}}},
      {"add socket", add, 40,
       {{8, handle}, {16, me}, {20, DlTypSktRoleServer}, {24, DlTypSocketTypeStream}, {28, DlTypFamilyInternet},
        {32, 1077}}},
      {"send", send, 0, {{8, bsd}, {16, 255}}},
  };
  for (const RowS& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.size != 0) {
      EXPECT_EQ(row.bytes.size(), row.size);
    }
    for (const auto& field : row.fields) {
      SCOPED_TRACE(field.first);
      uint64_t value;
      if (field.first == 8 || (field.first == 32 && (&row.bytes == &subscribe || &row.bytes == &listen)))
        value = handleAt(row.bytes, field.first);
      else if (&row.bytes == &subscribe && field.first == 16)
        value = oseltest__field<uint32_t>(row.bytes, 16);  // the port's 32 bits, host order
      else if (field.first == 32 && &row.bytes == &add)
        value = net16(row.bytes, 32);
      else
        value = net32(row.bytes, field.first);
      EXPECT_EQ(value, field.second);
    }
  }
  EXPECT_EQ(payload(send), "ping");
  // The acknowledgement went before the echo.
  ASSERT_EQ(bridge_.received(0x4B00).size(), 1u);
  EXPECT_EQ(handleAt(bridge_.received(0x4B00)[0], 8), bsd);
  // Listening on, listening off at the connection, and off at the close.
  const std::vector<SktBridgeBytes> states = bridge_.received(0x4913);
  ASSERT_GE(states.size(), 3u);
  EXPECT_EQ(states[0].size(), 24u);
  EXPECT_EQ(handleAt(states[0], 8), handle);
  EXPECT_EQ(states[0][16], 1);
  EXPECT_EQ(states[1][16], 0);
  // The close: removed from the registry, owner told, unsubscribed. Nothing
  // answers the removal: it reaches the registry process in its own time.
  ASSERT_TRUE(bridge_.waitFor(0x490C, 1));
  ASSERT_EQ(bridge_.received(0x490C).size(), 1u);
  EXPECT_EQ(bridge_.received(0x490C)[0].size(), 16u);
  EXPECT_EQ(handleAt(bridge_.received(0x490C)[0], 8), handle);
  ASSERT_EQ(bridge_.received(0x4B0C).size(), 1u);
  EXPECT_EQ(net32(bridge_.received(0x4B0C)[0], 16), me);
  ASSERT_EQ(bridge_.received(0x4B04).size(), 1u);
  EXPECT_EQ(bridge_.received(0x4B04)[0].size(), 16u);
  EXPECT_EQ(handleAt(bridge_.received(0x4B04)[0], 8), bsd);
  close(client);
}

TEST_F(DlSktTest, BufferedSendsGatherPerDestinationAndFlowControlWaitsForSendAllowed) {
  EchoSocketC socket;
  const int client = connectClient(socket);
  const DlTypTcpipAddressC a(0x7F000001, DlTypApplicationPortC(static_cast<unsigned short>(1)));
  const DlTypTcpipAddressC b(0x7F000001, DlTypApplicationPortC(static_cast<unsigned short>(1)));
  DlTypError error = DlTypErrorNone;
  ArTypDataStruct* data = skttest__data(std::string(100, 'a'));
  EXPECT_TRUE(socket.bufferedSend(data, error, &a));
  EXPECT_EQ(data, nullptr);
  EXPECT_TRUE(bridge_.received(0x4B08).empty());
  // Another destination object: the first 100 bytes go before the second are kept.
  data = skttest__data(std::string(100, 'b'));
  EXPECT_TRUE(socket.bufferedSend(data, error, &b));
  ASSERT_EQ(bridge_.received(0x4B08).size(), 1u);
  EXPECT_EQ(payload(bridge_.received(0x4B08)[0]), std::string(100, 'a'));
  // Exactly 5040 bytes: what was kept goes first, then the whole new buffer.
  data = skttest__data(std::string(5040, 'c'));
  EXPECT_TRUE(socket.bufferedSend(data, error, &b));
  ASSERT_EQ(bridge_.received(0x4B08).size(), 3u);
  EXPECT_EQ(payload(bridge_.received(0x4B08)[1]), std::string(100, 'b'));
  EXPECT_EQ(payload(bridge_.received(0x4B08)[2]), std::string(5040, 'c'));
  EXPECT_TRUE(socket.flush(error));
  EXPECT_EQ(skttest__read(client, 5240), std::string(100, 'a') + std::string(100, 'b') + std::string(5040, 'c'));

  // Taken but saturated: error 17 until send-allowed comes.
  bridge_.saturateNextSend(200);
  data = skttest__data("saturated");
  EXPECT_FALSE(socket.send(data, error, nullptr));
  EXPECT_EQ(error, DlTypErrorFlowControlled);
  EXPECT_FALSE(socket.waitUntilCanSend(5000, error));  // below one wait step: no wait
  EXPECT_EQ(error, DlTypErrorFlowControlled);
  EXPECT_TRUE(pumpUntil([&] { return socket.sendAllowed == 1; }));
  EXPECT_TRUE(socket.waitUntilCanSend(5000, error));
  EXPECT_EQ(error, DlTypErrorNone);
  EXPECT_EQ(skttest__read(client, 9), "saturated");
  close(client);
}

TEST_F(DlSktTest, BlockingSendKeepsAnotherSocketsSendAllowedForAfterItsWait) {
  EchoSocketC socket;
  EchoSocketC other(DlTypFamilyInternet, DlTypSocketTypeStream, 1078);
  const int client = connectClient(socket);
  const uint64_t otherHandle = other.handle();
  // Another socket's send-allowed arrives during the wait, this one's later.
  bridge_.saturateNextSend(600);
  std::thread peer([otherHandle] {
    RuvoLibEndpoint* endpoint = testpeers__open("sktOtherPeer");
    const uint32_t me = testpeers__hunt(endpoint, "oselTester", 2000);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<uint8_t> body(28, 0);
    memcpy(body.data() + 4, &otherHandle, 8);
    const uint32_t none = htonl(255);
    memcpy(body.data() + 12, &none, 4);
    testpeers__send(endpoint, me, 0x4904, 32, body);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ruvo__close(endpoint);
  });
  DlTypError error = DlTypErrorNone;
  ArTypDataStruct* data = skttest__data("blocking");
  EXPECT_TRUE(socket.blockingSend(data, error, nullptr));
  EXPECT_EQ(error, DlTypErrorNone);
  EXPECT_EQ(other.sendAllowed, 0);
  EXPECT_TRUE(pumpUntil([&] { return other.sendAllowed == 1; }));
  EXPECT_EQ(socket.sendAllowed, 0);
  EXPECT_EQ(skttest__read(client, 8), "blocking");
  peer.join();
  close(client);
}

TEST_F(DlSktTest, RefusalsAndRequestKindsByTheirRules) {
  struct RowS {
    const char* name;
    std::function<bool(DlTypError&)> call;
    bool result;
    DlTypError error;
  };
  EchoSocketC listener;
  listening(listener);
  EchoSocketC datagram(DlTypFamilyInternet, DlTypSocketTypeDgram, 2000);
  EchoSocketC raw(DlTypFamilyInternet, DlTypSocketTypeRaw, 2001);
  EchoSocketC open(DlTypFamilyInternet, DlTypSocketTypeStream, 2002);
  DlTypError ignored = DlTypErrorNone;
  ASSERT_TRUE(datagram.open(ignored, nullptr));
  ASSERT_TRUE(raw.open(ignored, nullptr));
  ASSERT_TRUE(open.open(ignored, nullptr));
  const DlTypTcpipAddressC portZero(0x7F000001, DlTypApplicationPortC(static_cast<unsigned short>(0)));
  ASSERT_TRUE(bridge_.waitFor(0x490A, 4));  // the four registrations are in
  const RowS rows[] = {
      {"a second listen", [&](DlTypError& e) { return listener.listen(e, nullptr); }, false, DlTypErrorFailed},
      {"a datagram server listens by itself", [&](DlTypError& e) { return datagram.listen(e, nullptr); }, true, DlTypErrorNone},
      {"a raw server cannot listen", [&](DlTypError& e) { return raw.listen(e, nullptr); }, false, DlTypErrorNotAllowed},
      {"open with a transport present", [&](DlTypError& e) { return open.open(e, nullptr); }, false, DlTypErrorNotAllowed},
      {"UDP send to port 0", [&](DlTypError& e) {
         ArTypDataStruct* data = skttest__data("x");
         return datagram.send(data, e, &portZero);
       }, false, DlTypErrorFailed},
      {"no flow control: waiting ends at once", [&](DlTypError& e) { return open.waitUntilCanSend(20000, e); }, true, DlTypErrorNone},
  };
  for (const RowS& row : rows) {
    SCOPED_TRACE(row.name);
    bridge_.forget();
    DlTypError error = static_cast<DlTypError>(99);
    EXPECT_EQ(row.call(error), row.result);
    EXPECT_EQ(error, row.error);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Refused or nothing to do: no request goes out.
    for (uint32_t sigNo : {0x4B01u, 0x4B02u, 0x4B08u, 0x4B0Du, 0x490Au})
      EXPECT_TRUE(bridge_.received(sigNo).empty()) << "nothing sent: " << std::hex << sigNo;
  }
}

TEST_F(DlSktTest, DatagramRequestsCarryTheirAddresses) {
  EchoSocketC udp(DlTypFamilyInternet, DlTypSocketTypeDgram, 2000);
  EchoSocketC device(DlTypFamilyVindral, DlTypSocketTypeDgram, 2003);
  DlTypError error = DlTypErrorNone;
  ASSERT_TRUE(udp.open(error, nullptr));
  const uint64_t bsd = handleAt(bridge_.received(0x4B01).at(0), 8);
  const DlTypTcpipAddressC peer(0x0A010203, DlTypApplicationPortC(static_cast<unsigned short>(5000)));
  const DlTypDeviceAddressC terminal(SmPortReferenceC(0x012C), 3);
  const uint32_t me = OsLibDeviceSynchFacadeC::getCurrentPid();
  const struct {
    const char* name;
    std::function<void()> call;
    uint32_t sigNo;
    std::vector<std::pair<size_t, uint32_t>> net32s;  // offset, value in network order
    std::vector<std::pair<size_t, uint16_t>> net16s;
    std::vector<std::pair<size_t, uint16_t>> host16s;
    std::string payload;
  } rows[] = {
      {"a UDP send names its destination",
       [&] {
         ArTypDataStruct* data = skttest__data("udp");
         udp.send(data, error, &peer);
       },
       0x4B08, {{16, 1}, {24, 0x0A010203}}, {{28, 5000}}, {}, "udp"},
      {"joining a group", [&] { udp.joinIpMulticastGroup(ArIpAddressC(0xE0000001)); }, 0x4B0E, {{16, 0xE0000001}},
       {}, {}, ""},
      {"leaving a group", [&] { udp.leaveIpMulticastGroup(ArIpAddressC(0xE0000001)); }, 0x4B0F, {{16, 0xE0000001}},
       {}, {}, ""},
      {"a device datagram names the device and its sender",
       [&] {
         ArTypDataStruct* data = skttest__data("dev");
         EXPECT_TRUE(device.send(data, error, &terminal));
         EXPECT_EQ(error, DlTypErrorNone);
       },
       0x4A05, {{24, me}}, {}, {{16, 0x012C}, {18, 3}}, "dev"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    bridge_.forget();
    row.call();
    ASSERT_TRUE(bridge_.waitFor(row.sigNo, 1));
    const SktBridgeBytes request = bridge_.received(row.sigNo)[0];
    if (row.payload.empty()) {
      EXPECT_EQ(request.size(), 24u);
    } else {
      EXPECT_EQ(payload(request), row.payload);
    }
    if ((row.sigNo >> 8) == 0x4B) {
      EXPECT_EQ(handleAt(request, 8), bsd);
    }
    for (const auto& field : row.net32s) EXPECT_EQ(net32(request, field.first), field.second) << field.first;
    for (const auto& field : row.net16s) EXPECT_EQ(net16(request, field.first), field.second) << field.first;
    for (const auto& field : row.host16s)
      EXPECT_EQ(oseltest__field<uint16_t>(request, field.first), field.second) << field.first;
  }
}

TEST_F(DlSktTest, CloseAfterATimeIsAtLeastOneSecondOnTcp) {
  EchoSocketC socket;
  const int client = connectClient(socket);
  socket.closeConnectionAfterTimeout(200);
  ASSERT_TRUE(bridge_.waitFor(0x4B0D, 1));
  const SktBridgeBytes request = bridge_.received(0x4B0D)[0];
  EXPECT_EQ(request.size(), 24u);
  EXPECT_EQ(net32(request, 16), 1000u);
  // The bridge closes after its time; the socket hears it and listens again.
  EXPECT_TRUE(pumpUntil([&] { return socket.closes == 1; }));
  EXPECT_EQ(skttest__read(client, 1, 500), "");
  EXPECT_TRUE(pumpUntil([&] { return socket.getListeningStatus(); }));
  close(client);
}

TEST_F(DlSktTest, ServiceControlClosesReopensAndBindsLocally) {
  EchoSocketC socket;
  listening(socket);
  const uint64_t handle = socket.handle();
  auto control = [&](uint32_t sigNo) {
    OselBytes bytes(16, 0);
    memcpy(bytes.data(), &sigNo, 4);
    memcpy(bytes.data() + 8, &handle, 8);
    sendToSelf(bytes);
  };
  bridge_.forget();
  control(0x491B);  // disable: closed and stays closed
  EXPECT_TRUE(pumpUntil([&] { return bridge_.received(0x4B04).size() == 1; }));
  EXPECT_FALSE(socket.getListeningStatus());
  EXPECT_TRUE(bridge_.received(0x4B01).empty());
  control(0x491C);  // enable: open and listen again
  EXPECT_TRUE(pumpUntil([&] { return socket.getListeningStatus(); }));
  EXPECT_EQ(bridge_.received(0x4B01).size(), 1u);
  EXPECT_EQ(net32(bridge_.received(0x4B01)[0], 20), 0u);
  control(0x491D);  // force local binding: re-armed with the local-bind option
  EXPECT_TRUE(pumpUntil([&] { return bridge_.received(0x4B01).size() == 2 && socket.getListeningStatus(); }));
  EXPECT_EQ(net32(bridge_.received(0x4B01)[1], 20), static_cast<uint32_t>(DlTypSocketLocalBind));
  EXPECT_EQ(socket.getSocketOptions(), static_cast<unsigned>(DlTypSocketLocalBind));
}

TEST_F(DlSktTest, IndicationsOfADeletedSocketAreDroppedAndADeviceDatagramStillAcknowledged) {
  auto* socket = new EchoSocketC;
  const uint64_t handle = socket->handle();
  delete socket;
  OselBytes data(76 + 4 + 4, 0);
  const uint32_t number = 0x4905, device = htonl(0), length = 4;
  memcpy(data.data(), &number, 4);
  memcpy(data.data() + 8, &handle, 8);
  memcpy(data.data() + 16, &device, 4);
  data[20] = 0x01;  // port reference 0x012C, net
  data[21] = 0x2C;
  data[23] = 3;  // channel 3
  memcpy(data.data() + 68, &length, 2);
  memcpy(data.data() + 70, &length, 2);
  sendToSelf(data);
  OselBytes closeIndication(20, 0);
  const uint32_t closeNumber = 0x4907;
  memcpy(closeIndication.data(), &closeNumber, 4);
  memcpy(closeIndication.data() + 8, &handle, 8);
  sendToSelf(closeIndication);
  int handled = 0;
  for (int i = 0; i < 2; ++i) {
    SigRec* signal = OsLibDeviceSynchFacadeC::receiveAllTmo(5000);
    ASSERT_NE(signal, nullptr);
    EXPECT_TRUE(DlSktAsyncSocketC::handleSig(signal));
    EXPECT_EQ(signal, nullptr);
    ++handled;
  }
  ASSERT_TRUE(bridge_.waitFor(0x4A08, 1));
  const SktBridgeBytes ack = bridge_.received(0x4A08)[0];
  EXPECT_EQ(ack.size(), 24u);
  EXPECT_EQ(oseltest__field<uint16_t>(ack, 16), 0x012C);  // host order in family 0x4A
  EXPECT_EQ(oseltest__field<uint16_t>(ack, 18), 3);
  EXPECT_EQ(handled, 2);
}

TEST_F(DlSktTest, AnIndicationForASocketOfAnotherProcessReachesItsOwnerAsACopy) {
  OselRecordingPeerC owner("sktOwnerPeer", {{0x4904, nullptr}, {0x4905, nullptr}, {0x4907, nullptr}});
  ASSERT_TRUE(owner.start());
  const unsigned ownerPid = OsLibDeviceSynchFacadeC::huntWithTmo("sktOwnerPeer", 2000);
  ASSERT_NE(ownerPid, 0u);
  EchoSocketC socket;
  DlTypError error = DlTypErrorNone;
  ASSERT_TRUE(socket.open(error, nullptr));
  EXPECT_TRUE(socket.changeOwnership(ownerPid));
  const uint64_t handle = socket.handle();
  auto indication = [handle](uint32_t sigNo, size_t size) {
    OselBytes bytes(size, 0);
    memcpy(bytes.data(), &sigNo, 4);
    memcpy(bytes.data() + 8, &handle, 8);
    for (size_t i = 16; i < size; ++i) bytes[i] = static_cast<uint8_t>(i);  // whatever it holds goes along
    return bytes;
  };
  OselBytes data = indication(0x4905, 76 + 5);
  const uint16_t length = 5;
  memcpy(data.data() + 68, &length, 2);
  memcpy(data.data() + 70, &length, 2);
  memset(data.data() + 72, 0, 2);
  const struct {
    const char* name;
    OselBytes bytes;
  } rows[] = {
      {"data", data},
      {"send allowed", indication(0x4904, 32)},
      {"close", indication(0x4907, 20)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    owner.take();
    sendToSelf(row.bytes);
    SigRec* signal = OsLibDeviceSynchFacadeC::receiveAllTmo(5000);
    ASSERT_NE(signal, nullptr);
    EXPECT_TRUE(DlSktAsyncSocketC::handleSig(signal));
    // The received signal stays with this process, which frees it.
    ASSERT_NE(signal, nullptr);
    OsLibDeviceSynchFacadeC::freeBuf(&signal);
    ASSERT_TRUE(owner.waitFor(1));
    EXPECT_EQ(owner.received()[0], row.bytes);
  }
  // Nothing reached the socket's handlers here.
  EXPECT_EQ(socket.received, "");
  EXPECT_EQ(socket.sendAllowed, 0);
  EXPECT_EQ(socket.closes, 0);
  EXPECT_TRUE(bridge_.received(0x4B00).empty());
}

TEST_F(DlSktTest, SocketInformationTextsByteForByte) {
  EchoSocketC socket;
  const int client = connectClient(socket);
  const uint32_t me = OsLibDeviceSynchFacadeC::getCurrentPid();
  const uint64_t handle = socket.handle();
  auto request = [&](uint64_t handle, uint32_t sigNo, bool onlyRemote) {
    OselBytes bytes(24, 0);
    memcpy(bytes.data(), &sigNo, 4);
    memcpy(bytes.data() + 8, &handle, 8);
    const uint32_t requester = htonl(me);
    memcpy(bytes.data() + 16, &requester, 4);
    bytes[20] = onlyRemote ? 1 : 0;
    sendToSelf(bytes);
    SigRec* signal = OsLibDeviceSynchFacadeC::receiveAllTmo(5000);
    EXPECT_TRUE(DlSktAsyncSocketC::handleSig(signal));
    SigRec* answer = OsLibDeviceSynchFacadeC::receiveSigTmo(2000, 0x4911);
    if (answer == nullptr) return std::string("(none)");
    const auto* data = reinterpret_cast<ArTypDataStruct*>(answer);
    std::string text(reinterpret_cast<const char*>(data->getData()), data->dataLen);
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return text;
  };
  const std::string remote = socket.getRemoteAddress()->toString(false).cstr();
  EXPECT_EQ(remote.substr(0, 10), "127.0.0.1:");
  char head[64];
  snprintf(head, sizeof head, "%08x  %05x", static_cast<unsigned>(handle), me & 0xFFFFF);
  EXPECT_EQ(request(handle, 0x4910, true),
            std::string(head) + "(oselTester)  SRVR(Connected)  STRM  Intrnet   1077  " + remote + "\r\n");
  char owner[32];
  snprintf(owner, sizeof owner, "%05x", me);
  const std::string details = request(handle, 0x4912, false);
  const std::string expected = std::string("API Socket Info\r\n===============\r\n\r\n") +
                               "myFamily               = DlTypFamilyInternet\r\n"
                               "myLocalPort            = 1077\r\n"
                               "myRemoteAddress        = " + remote + "\r\n"
                               "myType                 = DlTypSocketTypeStream\r\n"
                               "mySocketOptions        =  DlTypSocketProtocolNone\r\n"
                               "myApplicationProcId    = " + owner + " = \"oselTester\"\r\n"
                               "mySocketRole           = DlTypSktRoleServer\r\n"
                               "myDownstreamInterfaceP = ";
  EXPECT_EQ(details.substr(0, expected.size()), expected);
  EXPECT_EQ(details.size(), expected.size() + 8 + 2);
  // Without a remote address nothing answers the remote-only question.
  EchoSocketC idle(DlTypFamilyInternet, DlTypSocketTypeStream, 1078);
  EXPECT_EQ(request(idle.handle(), 0x4910, true), "(none)");
  EXPECT_NE(request(idle.handle(), 0x4910, false).find("SRVR(Connected)  STRM  Intrnet   1078  {NULL}\r\n"),
            std::string::npos);
  close(client);
}

TEST(DlSktOptions, TextsOfTheOptionBitsInTheirOrder) {
  const struct {
    unsigned options;
    const char* text;
  } rows[] = {
      {0, " DlTypSocketProtocolNone"},
      {0x40000, " DlTypSockerProtocolBroadcast"},
      {0x3F0000,
       " DlTypSocketProtocolPriority DlTypSocketProtocolDeliveryConfirmation DlTypSockerProtocolBroadcast"
       " DlTypSocketLocalBind DlTypSocketNoMtuDiscovery DlTypSocketNoMtuDefault"},
  };
  for (const auto& row : rows) EXPECT_STREQ(DlSktAsyncSocketC::socketOptToString(row.options).cstr(), row.text);
}

}  // namespace
