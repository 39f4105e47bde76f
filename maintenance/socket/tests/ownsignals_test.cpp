// What a socket sends itself or its owner (injected data, deferred data and
// closes, a delegated delete) comes back to its handlers from the main loop;
// refused requests and data for a closed server socket are reported.

#include "support/sktTestSupport.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "support/oselTestProgram.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <functional>


namespace ownsignals_test {

std::string textOf(const ArTypDataStruct* data) {
  return std::string(reinterpret_cast<const char*>(data->getData()), data->dataLen);
}

// Keeps what its later handlers got.
class LaterSocketC : public EchoSocketC {
 public:
  LaterSocketC() { echo = false; }
  void handleDeferredData(ArTypDataStruct*& data, DlTypAddressC const* from) override {
    deferred = textOf(data);
    deferredFrom = from == nullptr ? "{NULL}" : from->toString(false).cstr();
  }
  void handleDeferredClose(DlTypError error) override { deferredClose = error; }
  void handleDeliveryConfirmed() override { ++confirmed; }
  void handleData(ArTypDataStruct*& data, DlTypAddressC const* from) override {
    EchoSocketC::handleData(data, from);
    dataFrom = from == nullptr ? "{NULL}" : from->toString(false).cstr();
  }

  std::string deferred, deferredFrom, dataFrom;
  int deferredClose = -1;
  int confirmed = 0;
};

TEST_F(DlSktTest, WhatASocketSendsItselfReachesItsLaterHandlers) {
  LaterSocketC socket;
  const int client = connectClient(socket);
  const DlTypTcpipAddressC from(0x0A010203, DlTypApplicationPortC(static_cast<unsigned short>(1077)));
  const uint64_t handle = socket.handle();
  const struct {
    const char* name;
    std::function<void()> action;
    std::function<bool()> done;
  } rows[] = {
      {"injected data, as if received",
       [&] {
         ArTypDataStruct* data = skttest__data("typed");
         socket.injectUpstreamData(data, &from);
         EXPECT_EQ(data, nullptr);
       },
       [&] { return socket.received == "typed" && socket.dataFrom == "10.1.2.3:1077"; }},
      {"deferred data",
       [&] {
         ArTypDataStruct* data = skttest__data("later");
         socket.triggerDeferredData(data, &from);
         EXPECT_EQ(data, nullptr);
       },
       [&] { return socket.deferred == "later" && socket.deferredFrom == "10.1.2.3:1077"; }},
      {"deferred close", [&] { socket.triggerDeferredClose(DlTypErrorClosed); },
       [&] { return socket.deferredClose == DlTypErrorClosed; }},
      {"delivery confirmed",
       [&] {
         OselBytes confirmation(16, 0);
         const uint32_t number = 0x4906;
         memcpy(confirmation.data(), &number, 4);
         memcpy(confirmation.data() + 8, &handle, 8);
         sendToSelf(confirmation);
       },
       [&] { return socket.confirmed == 1; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.action();
    EXPECT_TRUE(pumpUntil(row.done));
  }
  // Injected data is not acknowledged to the socket processes.
  EXPECT_TRUE(bridge_.received(0x4B00).empty());
  EXPECT_EQ(socket.closes, 0);
  close(client);
}

TEST_F(DlSktTest, ADelegatedDeleteClosesAndDeletesTheSocketFromTheMainLoop) {
  auto* socket = new EchoSocketC;
  listening(*socket);
  socket->delegateDeleteInstance();
  EXPECT_TRUE(DlSktAsyncSocketC::validateInstance(socket));
  // The close goes out without waiting for the socket process.
  EXPECT_TRUE(oseltest__eventually([&] { return bridge_.received(0x490C).size() == 1u; }, 5000));
  EXPECT_TRUE(pumpUntil([&] { return !DlSktAsyncSocketC::validateInstance(socket); }));
}

TEST_F(DlSktTest, RefusedRequestsAndDataForAClosedServerSocketAreReported) {
  EchoSocketC stream;
  EchoSocketC confirming(DlTypFamilyInternet, DlTypSocketTypeStream, 1078);
  confirming.setSocketOptions(DlTypSocketProtocolDeliveryConfirmation);
  const uint64_t closedHandle = stream.handle();
  const struct {
    const char* name;
    std::function<void()> action;
    ExchangeSimC::ReportS report;
  } rows[] = {
      {"a null buffer with delivery confirmation",
       [&] {
         ArTypDataStruct* none = nullptr;
         DlTypError error = DlTypErrorNone;
         EXPECT_TRUE(confirming.send(none, error, nullptr));
         EXPECT_EQ(error, DlTypErrorNoData);
       },
       {'W', 28362, 0, 0, 0}},
      {"joining a group on a stream socket",
       [&] { stream.joinIpMulticastGroup(ArIpAddressC(0xE0000001)); }, {'W', 28415, 0, 1077, 0}},
      {"leaving a group on a stream socket",
       [&] { stream.leaveIpMulticastGroup(ArIpAddressC(0xE0000001)); }, {'W', 28415, 2, 1077, 0}},
      {"data for a server socket without transport",
       [&] {
         OselBytes data(76 + 4, 0);
         const uint32_t number = 0x4905, internet = htonl(1);
         const uint16_t length = 4;
         memcpy(data.data(), &number, 4);
         memcpy(data.data() + 8, &closedHandle, 8);
         memcpy(data.data() + 16, &internet, 4);
         memcpy(data.data() + 68, &length, 2);
         memcpy(data.data() + 70, &length, 2);
         memcpy(data.data() + 76, "ABCD", 4);
         sendToSelf(data);
         SigRec* signal = OsLibDeviceSynchFacadeC::receiveAllTmo(5000);
         ASSERT_NE(signal, nullptr);
         EXPECT_TRUE(DlSktAsyncSocketC::handleSig(signal));
         if (signal != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&signal);
         EXPECT_EQ(stream.received, "");
       },
       {'W', 28319, 1077, 4, 'A' | 'B' << 8 | 'C' << 16 | static_cast<uint32_t>('D') << 24}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t before = exchange_.reports().size();
    row.action();
    ASSERT_TRUE(oseltest__eventually([&] { return exchange_.reports().size() > before; }, 5000));
    const ExchangeSimC::ReportS got = exchange_.reports().back();
    EXPECT_EQ(got.severity, row.report.severity);
    EXPECT_EQ(got.code, row.report.code);
    if (row.report.code == 28362) continue;  // its first number names the socket
    EXPECT_EQ(got.p1, row.report.p1);
    EXPECT_EQ(got.p2, row.report.p2);
    EXPECT_EQ(got.p3, row.report.p3);
  }
}

}  // namespace
