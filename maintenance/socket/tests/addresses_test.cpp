// Socket addresses: text forms, parsing, ordering and the address record
// inside signals; a device address's text comes from the system manager.

#include "support/smFacadeTestSupport.h"

#include "DlTypAddressWrapper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace addresses_test {

std::string str(HeapStr const& text) { return text.cstr(); }

TEST(DlTypTcpipAddress, FromStringTakesAddressAndPortAsFarAsTheTextHasThem) {
  struct RowS {
    const char* text;
    bool result;
    unsigned address;
    unsigned short port;
  };
  const RowS rows[] = {
      {"10.1.2.3:1077", true, 0x0A010203, 1077},
      {"10.1.2.3", false, 0x0A010203, 99},  // the port stays
      {"10.1.2", false, 0x7F000001, 99},    // nothing changes
      {"1.2.4.256:1", true, 0x01020500, 1},  // an octet spills into its neighbour
      {"10.1.2.3:", false, 0x0A010203, 99},
      {"", false, 0x7F000001, 99},
  };
  for (const RowS& row : rows) {
    SCOPED_TRACE(row.text);
    DlTypTcpipAddressC address(0x7F000001, DlTypApplicationPortC(static_cast<unsigned short>(99)));
    EXPECT_EQ(address.fromString(HeapStr(row.text)), row.result);
    EXPECT_EQ(address.getIpAddress(), row.address);
    EXPECT_EQ(static_cast<unsigned short>(address.getPortNumber()), row.port);
  }
}

TEST(DlTypTcpipAddress, TextFormsPadToTheirColumns) {
  const DlTypTcpipAddressC short_(0x01020304, DlTypApplicationPortC(static_cast<unsigned short>(5)));
  const DlTypTcpipAddressC long_(0xFFFFFFFF, DlTypApplicationPortC(static_cast<unsigned short>(65535)));
  EXPECT_EQ(str(short_.toString(true)), "1.2.3.4:5" + std::string(12, ' '));
  EXPECT_EQ(str(short_.toString(false)), "1.2.3.4:5");
  EXPECT_EQ(str(long_.toString(true)), "255.255.255.255:65535");
  EXPECT_EQ(str(short_.toStringNoPort(true)), "1.2.3.4" + std::string(8, ' '));
  EXPECT_EQ(str(long_.toStringNoPort(true)), "255.255.255.255");
  const DlTypTcpipAddressC wide(0x0A000001, DlTypApplicationPortC(static_cast<unsigned short>(80)));
  std::unique_ptr<DlTypAddressC> copy(wide.clone());
  EXPECT_EQ(copy->getFamily(), DlTypFamilyInternet);
  EXPECT_EQ(str(copy->toString(false)), "10.0.0.1:80");
}

TEST(DlTypDeviceAddress, OrdersByPortReferenceThenChannel) {
  const DlTypDeviceAddressC a(SmPortReferenceC(7), 2), b(SmPortReferenceC(7), 3), c(SmPortReferenceC(8), 0);
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_TRUE(b < c);
  EXPECT_FALSE(a < DlTypDeviceAddressC(a));
  EXPECT_EQ(a.getFamily(), DlTypFamilyVindral);
}

std::vector<uint8_t> recordBytes(const DlTypAddressC* address) {
  std::vector<uint8_t> bytes(16, 0xEE);
  reinterpret_cast<DlTypAddressWrapper*>(bytes.data())->set(address);
  bytes.resize(DlTypAddressWrapper::recordSize);
  return bytes;
}

TEST(DlTypAddressWrapper, WritesOnlyTheFamilysFieldsAndReadsThemBack) {
  const DlTypTcpipAddressC internet(0x0A010203, DlTypApplicationPortC(DlTypApplicationPortSwitchMonitor));
  const DlTypDeviceAddressC device(SmPortReferenceC(0x123), 4);
  struct RowS {
    const char* name;
    const DlTypAddressC* address;
    std::vector<uint8_t> bytes;
  };
  const RowS rows[] = {
      {"internet", &internet,
       {0, 0, 0, 1, 0xEE, 0xEE, 0xEE, 0xEE, 0x0A, 0x01, 0x02, 0x03, 0x04, 0x35}},
      {"device", &device, {0, 0, 0, 0, 0x01, 0x23, 0x00, 0x04, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
      {"none", nullptr, {0, 0, 0, 255, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
  };
  for (const RowS& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(recordBytes(row.address), row.bytes);
  }

  std::vector<uint8_t> bytes(16, 0);
  auto* record = reinterpret_cast<DlTypAddressWrapper*>(bytes.data());
  record->set(&internet);
  std::unique_ptr<DlTypAddressC> read(record->getAddressP());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(str(read->toString(false)), "10.1.2.3:1077");
  record->set(&device);
  // The Internet fields stay readable under the device family word.
  EXPECT_EQ(str(record->getTcpipAddress().toString(false)), "10.1.2.3:1077");
  read.reset(record->getAddressP());
  ASSERT_NE(dynamic_cast<DlTypDeviceAddressC*>(read.get()), nullptr);
  EXPECT_FALSE(*dynamic_cast<DlTypDeviceAddressC*>(read.get()) < device);
  EXPECT_FALSE(device < *dynamic_cast<DlTypDeviceAddressC*>(read.get()));
  record->set(nullptr);
  EXPECT_EQ(record->getAddressP(), nullptr);
  EXPECT_EQ(record->getDevAddress().getChannel(), 4);
}

class DlTypDeviceAddressText : public SmFacadeTest {};

TEST_F(DlTypDeviceAddressText, BoardAndRelativePortFromTheSystemManagerAndTheChannelFromOne) {
  // Board 31 and relative port 6, in the one reply both requests get.
  answerWith(SmAnswerS::service({{22, {0, 31}}, {24, {6}}}));
  const DlTypDeviceAddressC device(SmPortReferenceC(300), 2);
  EXPECT_EQ(str(device.toString(false)), "31.6-3");
  EXPECT_EQ(str(device.toString(true)), "31.6-3" + std::string(15, ' '));
  const std::vector<OselBytes> requests = takeRequests();
  ASSERT_EQ(requests.size(), 4u);
  for (size_t i = 0; i < requests.size(); ++i) {
    // Board (15), then relative port (16), for port reference 300.
    EXPECT_EQ(requests[i][11], i % 2 == 0 ? 15 : 16);
    EXPECT_EQ(requests[i][14] * 256 + requests[i][15], 300);
  }
}

}  // namespace
