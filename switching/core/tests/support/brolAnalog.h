#pragma once
// The switching test program with real analog lines and trunks, an analog
// modem, HDLC, music and FSK-sender ports beside real ISDN channels, their
// port hardware played from a port table, the endpoints' tracing on, and
// call control's requester of analog-line services.

#include "support/brolCalls.h"

#include "porttablepeer.h"
#include "requesterpeer.h"

#include <memory>
#include <string>
#include <vector>

namespace brolAnalog {

enum : uint16_t {
  trunkPort = 40,
  subscriberPort = 41,
  modemPort = 42,
  hdlcPort = 43,
  musicPort = 44,
  fskSenderPort = 45,
  secondTrunkPort = 46,
  basicRatePort = 47,
};
const uint64_t switchingDevice = 0x9000;

}  // namespace brolAnalog

class BrolAnalogTest : public BrolCallsTest {
 protected:
  ExchangeSimConfigS exchange() const override;
  // The calls' ports and the analog board's.
  std::vector<PortTablePortS> portTable() const override;
  // With FSK receivers and senders.
  DspPeerDspS baseplate() const override;
  void SetUp() override;
  void TearDown() override;

  void allocate(uint16_t portRef, uint32_t channel, uint8_t type);
  // The texts of the switch monitor's text records (0x6E05) from index
  // from on.
  std::vector<std::string> texts(size_t from = 0) const;
  size_t textCount() const { return texts().size(); }
  bool waitForText(const std::string& text, size_t from = 0, int limitMs = brolTestPatienceMs) const;
  // When the monitor got each text record equal to text, from index from on.
  std::vector<std::chrono::steady_clock::time_point> textTimes(const std::string& text, size_t from = 0) const;
  // The endpoints' records (0x6E02) of a type: their first value, and when
  // the monitor got them.
  struct AceRecordS {
    uint32_t value;
    std::chrono::steady_clock::time_point at;
  };
  std::vector<AceRecordS> aceRecords(uint32_t type) const;
  // The FSK messages (0x4735) the DSP driver got: their bytes and times.
  std::vector<DspPeerEventS> fskMessages() const;
  // The number of analog endpoints the container holds, from its dump.
  std::string containerDump();
  // A DSP event sent to the switching process as the DSP side would.
  // The three words at 8, 12 and 16 and the byte at 20, host order.
  void dspEvent(uint32_t sigNo, uint32_t word8, uint32_t word12, uint32_t word16, uint8_t byte20 = 0);

  RequesterPeerC requester_;
};

long broltest__msBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to);
