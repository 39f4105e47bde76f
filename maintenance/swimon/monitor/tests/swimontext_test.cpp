// Trace records sent to brol's switch monitor become their lines in the
// session; records too short for their layout give no line but still count
// towards the acknowledgement.

#include "support/swimonBrol.h"

#include <unistd.h>

namespace swimontext_test {

// A record of the family with the type (or kind) at +28 and 32-bit values
// from +32; bytes set one by one after.
struct RecordS {
  uint32_t sigNo;
  size_t size;
  uint32_t type;
  std::vector<std::pair<size_t, uint32_t>> words;
  std::vector<std::pair<size_t, uint16_t>> halves;
  std::vector<std::pair<size_t, std::string>> texts;
};

ExsimBytes build(const RecordS& record)
{
  ExsimBytes bytes = swimontest__signal(record.sigNo, record.size);
  if (record.size >= 32) swimontest__put32(bytes, 28, record.type);
  for (const auto& word : record.words) swimontest__put32(bytes, word.first, word.second);
  for (const auto& half : record.halves) swimontest__put16(bytes, half.first, half.second);
  for (const auto& text : record.texts) memcpy(bytes.data() + text.first, text.second.c_str(), text.second.size() + 1);
  return bytes;
}

// A time slot in memory: slot, highway, padding, nibble mode.
std::vector<std::pair<size_t, uint32_t>> slotAt(size_t offset, uint8_t highway, uint8_t slot, uint32_t mode)
{
  return {{offset, uint32_t(slot) | uint32_t(highway) << 8}, {offset + 4, mode}};
}

const uint32_t ip = 0xC0A8010A;  // 192.168.1.10

class SwiMonText : public SwiMonBrolTest {
 protected:
  // The session's output for the record, up to the marker line that
  // follows it.
  std::string lineOf(int client, const ExsimBytes& record)
  {
    send(monitor_, record);
    send(monitor_, marker());
    std::string got = readUntil(client, "[Info  ] marker\r\n");
    const size_t end = got.find("[Info  ] marker\r\n");
    return end == std::string::npos ? got : got.substr(0, end);
  }

  static ExsimBytes marker() { return build({0x6E0A, 32 + 7, 0, {}, {}, {{28, "marker"}}}); }
};

TEST_F(SwiMonText, GoldenLines)
{
  struct CaseS {
    const char* name;
    RecordS record;
    std::string line;
  };
  std::vector<std::pair<size_t, uint32_t>> tsWords = slotAt(36, 1, 5, 3);
  const CaseS cases[] = {
      {"switch manager type 26", {0x6E01, 69, 26, {{32, 0x1A2B}, {40, 1}}, {{36, 7}}, {}},
       "[SwiMgr] Ext. Hold Connection, ConnId 00001a2b, pRef,chan:007,1"},
      {"switch manager type 118", {0x6E01, 60, 118, {}, {}, {}}, "[SwiMgr/ConMgr   ] Unknown SwiMgr/ConMgr Event "},
      {"endpoint type 71", {0x6E02, 52, 71, tsWords, {{32, 4}}, {}}, "[Ts    ] Allocate Timeslot, H8M 1.005B"},
      {"connection type 0", {0x6E03, 52, 0, {{32, 0x10}}, {{36, 3}, {38, 4}}, {}},
       "[Conns ] Create Two Way, ConnId 00000010, SO 00003, SO 00004"},
      {"tone 20", {0x6E02, 72, 32, {{36, 20}}, {{32, 9}}, {}}, "[Acs   ] Start Tone, SO 00009, Tone:<UNKNOWN>"},
      {"tone 13", {0x6E02, 72, 32, {{36, 13}}, {{32, 9}}, {}}, "[Acs   ] Start Tone, SO 00009, Tone:Hold"},
      {"IP two way",
       {0x6E02, 72, 16, {{36, 40000}, {40, ip}, {44, 40002}, {48, 1}, {52, 20}, {56, 101}, {60, 0}}, {{32, 12}}, {}},
       "[IPinfo] IP connTwoWay, SO 00012, srcUDP 40000, dest IP 192.168.001.010 dest UDP 40002\r\n"
       "         Codec: G711a, Frame length: 20ms, Tel. Event Payload:   101, VAD: off"},
      {"IP receive T.38", {0x6E02, 72, 17, {{36, 4000}, {40, ip}, {44, 4002}, {48, 5}, {52, 40}}, {{32, 12}}, {}},
       "[IPinfo] IP connRx, SO 00012, srcUDP  4000, dest IP 192.168.001.010 dest UDP  4002\r\n"
       "         Codec: T38, Frame length: variable, Tel. Event Payload: n/a, VAD: n/a"},
      {"Configure IP",
       {0x6E02, 154, 20, {{36, 40000}, {40, ip}, {44, 40002}, {48, 3}, {52, 30}, {56, 96}, {60, 1}, {64, 0x0201}},
        {{32, 12}}, {{68, "AES_CM_128_HMAC_SHA1_80 inline:secret"}}},
       "[Ace   ] Configure IP, SO 00012, src UDP Port 40000, dest IP Address 192.168.001.010, dest UDP Port 40002\r\n"
       "         Codec: G729, Frame length: 30ms, Tel. Event Payload:    96, VAD: on\r\n"
       "         SRTP encryption: AesCm128HmacSha180"},
      {"Configure IP, T.38",
       {0x6E02, 72, 20, {{36, 1}, {40, ip}, {44, 2}, {48, 5}, {52, 0}, {64, 2}}, {{32, 12}}, {}},
       "[Ace   ] Configure IP, SO 00012, src UDP Port 00001, dest IP Address 192.168.001.010, dest UDP Port 00002\r\n"
       "         Codec: T38, Frame length: Unspecified, Tel. Event Payload: n/a\r\n"
       "         SRTP encryption: AesCm128HmacSha132"},
      {"T.38",
       {0x6E02, 72, 21, {{36, 14400}, {40, 1}, {44, 1}, {48, 200}, {52, 72}, {56, 2}, {60, 1}}, {{32, 12}}, {}},
       "[Ace   ] Configure T38, SO 00012 Max. rate: 14400 Fill bit removal: yes, Rate management: transferred TCF\r\n"
       "         Max buffer size: 200, Max datagram size: 72, FEC: no, Redundancy: yes (1), Direction: receive"},
      {"connection error", {0x6E05, 44 + 5, 5, {{36, 0xAB}}, {}, {{40, "gone"}}},
       "[Conns ] Error, ConnId 000000ab, gone"},
      {"path type 3", {0x6E04, 52, 3, {{32, 0x22}}, {{36, 5}, {38, 6}}, {}},
       "[Path  ] Allocate H8M H8M 8Bit, ConnId 00000022 SO1 00005 SO2 00006"},
      {"unknown operation", {0x6E20, 32, 0, {}, {}, {}}, "[Error ] Unknown switch command"},
  };
  const int client = session();
  ASSERT_GE(client, 0);
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(lineOf(client, build(row.record)), row.line + "\r\n");
  }
  close(client);
}

TEST_F(SwiMonText, ShortRecordsGiveNoLineButCount)
{
  const RecordS cases[] = {
      {0x6E01, 64, 26, {}, {}, {}},   // port-reference layout without its text
      {0x6E01, 64, 31, {}, {}, {}},   // the switch object's number at +64
      {0x6E01, 56, 2, {}, {}, {}},    // plain layout without its routes
      {0x6E02, 40, 71, {}, {}, {}},   // time slot 1 cut off
      {0x6E02, 60, 20, {}, {}, {}},   // IP values missing
      {0x6E03, 36, 0, {}, {}, {}},    // object identifiers missing
      {0x6E04, 38, 1, {}, {}, {}},
      {0x6E05, 40, 2, {}, {}, {}},    // no room for the text
      {0x6E0A, 28, 0, {}, {}, {}},    // a dump without its text
      {0x6E0D, 12, 0, {}, {}, {}},    // shorter than the trace head
  };
  const int client = session();
  ASSERT_GE(client, 0);
  // As an observer, ctl gets the acknowledgement of every 21st signal.
  send(monitor_, swimontest__signal(0x6E16, 8));
  for (const RecordS& record : cases) send(monitor_, build(record));
  send(monitor_, marker());
  EXPECT_EQ(readUntil(client, "[Info  ] marker\r\n"), "[Info  ] marker\r\n");
  EXPECT_TRUE(receive(0x6E15, 300).empty());
  for (int i = 1 + 10 + 1; i < 21; ++i) send(monitor_, marker());
  EXPECT_EQ(receive(0x6E15).size(), 8u);
  close(client);
}

}  // namespace
