// Switch objects over signals: allocation, sharing and freeing with the
// endpoint kind of the port's interface type (logging fake endpoints in the
// test program), the refusals with their result records, and the switch
// monitor's dumps.

#include "support/brolProgram.h"

#include <sstream>

namespace brolswitchobjects_test {

const uint32_t allocSig = 0x6C01;
const uint32_t shareSig = 0x6C02;
const uint32_t freeSig = 0x6C03;
const uint32_t failureSig = 0x6C25;
const uint32_t dumpObjectsSig = 0x6E09;
const uint32_t dumpConnIdsSig = 0x6E08;
const uint32_t dumpSig = 0x6E0A;
const uint32_t mediaProxyUpSig = 0xE215;
const uint32_t noAnswerMs = 400;

// Offsets in the failure answer 0x6C25 (its result record from 8).
const size_t errorAt = 8, requestAt = 12, portRef1At = 36, channel1At = 40, portRef2At = 44, channel2At = 48,
             portTypeAt = 57, nodeAt = 76;

enum : uint16_t {
  isdnPort = 10,
  rtpPort = 20,
  analogPort = 30,
  overflowPort = 40,
  fladixPort = 50,
  proxyPort = 60,
  dectPort = 70,
};

ExsimBytes allocRequest(uint16_t portRef, uint32_t channel, uint8_t type, const std::string& name = "")
{
  ExsimBytes bytes = broltest__signal(allocSig, 48 + (name.empty() ? 0 : name.size() + 1));
  broltest__putNet16(bytes, 10, portRef);
  bytes[12] = type;
  broltest__putNet32(bytes, 16, channel);
  broltest__putNet32(bytes, 24, 55);
  std::copy(name.begin(), name.end(), bytes.begin() + 44);
  return bytes;
}

ExsimBytes objectRequest(uint32_t sigNo, uint16_t portRef, uint32_t channel, uint16_t portRef2, uint32_t channel2)
{
  ExsimBytes bytes = broltest__signal(sigNo, 24);
  broltest__putNet16(bytes, 10, portRef);
  broltest__putNet32(bytes, 12, channel);
  broltest__putNet16(bytes, 16, portRef2);
  broltest__putNet32(bytes, 20, channel2);
  return bytes;
}

// The first size bytes of a request.
ExsimBytes cut(ExsimBytes bytes, size_t size)
{
  bytes.resize(size);
  return bytes;
}

class BrolSwitchObjects : public BrolProgramTest {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config;
    config.ports = {{isdnPort, {3, 0}},     {rtpPort, {22, 0}},     {analogPort, {1, 0}}, {overflowPort, {23, 0}},
                    {fladixPort, {12, 0}}, {proxyPort, {31, 0}}, {dectPort, {12, 0}}};
    config.systemBase = true;
    return config;
  }

  void SetUp() override
  {
    BrolProgramTest::SetUp();
    startBoth();
  }

  void request(const ExsimBytes& bytes) { send(swi_, bytes); }
  void share(uint16_t portRef, uint32_t channel) { request(objectRequest(shareSig, portRef, channel, portRef, channel)); }
  void release(uint16_t portRef, uint32_t channel) { request(objectRequest(freeSig, portRef, channel, 0, 0)); }

  // The fake endpoints' lines so far, without "ace ".
  std::vector<std::string> aceLines() const
  {
    std::vector<std::string> lines;
    std::stringstream out(program_.out());
    std::string line;
    while (std::getline(out, line))
      if (line.rfind("ace ", 0) == 0) lines.push_back(line.substr(4));
    return lines;
  }
  bool waitForAce(const std::string& line) const
  {
    return broltest__eventually([&] {
      for (const std::string& got : aceLines())
        if (got == line) return true;
      return false;
    });
  }

  // The dump lines of one dump request, up to and with its last line.
  std::vector<std::string> dump(uint32_t sigNo, uint16_t id, const std::string& last)
  {
    const size_t before = exchange_->received("crMonSwitchProc", dumpSig).size();
    ExsimBytes bytes = broltest__signal(sigNo, 32);
    broltest__put32(bytes, 28, id);
    request(bytes);
    std::vector<std::string> lines;
    broltest__eventually([&] {
      lines.clear();
      const std::vector<ExsimBytes> got = exchange_->received("crMonSwitchProc", dumpSig);
      for (size_t i = before; i < got.size(); ++i)
        lines.emplace_back(reinterpret_cast<const char*>(got[i].data()) + 28);
      return !lines.empty() && lines.back().find(last) != std::string::npos;
    });
    return lines;
  }
};

TEST_F(BrolSwitchObjects, AllocateShareTwiceFreeThreeTimesCountsLinksAtTheEndpoint)
{
  request(allocRequest(isdnPort, 1, 3));
  ASSERT_TRUE(waitForAce("1 new Isdn pRef=10 ch=1")) << program_.out();
  share(isdnPort, 1);
  share(isdnPort, 1);
  ASSERT_TRUE(waitForAce("1 link count=3")) << program_.out();
  release(isdnPort, 1);
  release(isdnPort, 1);
  EXPECT_TRUE(waitForAce("1 unlink count=1"));
  EXPECT_EQ(dump(dumpObjectsSig, 0xFFFF, "analogue objects found"),
            (std::vector<std::string>{"Ace pRef:010,1   node:  0 ", "    fake Isdn id:1 links:1", "1 objects found",
                                      "Objects from Analogue Container :", "0 analogue objects found"}));
  release(isdnPort, 1);
  ASSERT_TRUE(waitForAce("1 deleted")) << program_.out();
  const std::vector<std::string> expected = {"1 new Isdn pRef=10 ch=1", "1 link count=1",   "1 link count=2",
                                             "1 link count=3",           "1 unlink count=2", "1 unlink count=1",
                                             "1 unlink count=0",         "1 deleted"};
  EXPECT_EQ(aceLines(), expected);
  EXPECT_EQ(dump(dumpObjectsSig, 0xFFFF, "analogue objects found"),
            (std::vector<std::string>{"0 objects found", "Objects from Analogue Container :",
                                      "0 analogue objects found"}));
  EXPECT_TRUE(silent(failureSig, noAnswerMs)) << "success is never answered";
}

struct RefusalS {
  const char* what;
  ExsimBytes request;
  uint32_t error;
  uint32_t requestCode;
  uint16_t portType;  // in the answer; 32 when not set
  uint16_t node;
};

TEST_F(BrolSwitchObjects, RefusedRequestsAreAnsweredWithTheirResult)
{
  request(allocRequest(rtpPort, 0, 22));
  request(allocRequest(analogPort, 0, 1));
  ASSERT_TRUE(waitForAce("2 link count=1")) << program_.out();
  const std::vector<RefusalS> cases = {
      {"existing object, type 1", allocRequest(analogPort, 0, 1), 6, 0, 1, 0xFFFF},
      {"no endpoint class for the type", allocRequest(overflowPort, 0, 23), 11, 0, 23, 0xFFFF},
      {"Fladix on a system base", allocRequest(fladixPort, 3, 12), 44, 0, 12, 0xFFFF},
      {"media proxy not in use", allocRequest(proxyPort, 1, 31), 11, 0, 31, 0xFFFF},
      {"DECT outside port 4094", allocRequest(dectPort, 1, 6), 44, 0, 6, 0xFFFF},
      {"share with two port references", objectRequest(shareSig, analogPort, 0, rtpPort, 0), 44, 1, 32, 0},
      {"share of an unknown object", objectRequest(shareSig, 99, 5, 99, 5), 5, 1, 32, 0},
      {"free of an unknown object", objectRequest(freeSig, 99, 5, 0, 0), 5, 2, 32, 0},
      {"short allocation", cut(allocRequest(isdnPort, 4, 3), 40), 44, 0, 32, 0xFFFF},
      {"short free", cut(objectRequest(freeSig, rtpPort, 0, 0, 0), 20), 44, 2, 32, 0},
  };
  for (const RefusalS& c : cases) {
    request(c.request);
    const ExsimBytes answer = receive(failureSig);
    ASSERT_EQ(answer.size(), 88u) << c.what;
    EXPECT_EQ(broltest__net32(answer, errorAt), c.error) << c.what;
    EXPECT_EQ(broltest__net32(answer, requestAt), c.requestCode) << c.what;
    EXPECT_EQ(answer[portTypeAt], c.portType) << c.what;
    EXPECT_EQ(broltest__net16(answer, nodeAt), c.node) << c.what;
  }
  // The names in the answer: the first pair, and for the share both.
  request(allocRequest(overflowPort, 7, 23));
  ExsimBytes answer = receive(failureSig);
  EXPECT_EQ(broltest__net16(answer, portRef1At), overflowPort);
  EXPECT_EQ(broltest__net32(answer, channel1At), 7u);
  request(objectRequest(shareSig, analogPort, 0, rtpPort, 9));
  answer = receive(failureSig);
  EXPECT_EQ(broltest__net16(answer, portRef2At), rtpPort);
  EXPECT_EQ(broltest__net32(answer, channel2At), 9u);

  // An RTP object allocated again is taken as it is, without a link more.
  request(allocRequest(rtpPort, 0, 22));
  EXPECT_TRUE(silent(failureSig, noAnswerMs));
  EXPECT_EQ(dump(dumpObjectsSig, 0xFFFF, "analogue objects found"),
            (std::vector<std::string>{"Ace pRef:020,0   node:  0 ", "    fake IPMediaSwitch id:1 links:1",
                                      "Ace pRef:030,0   node:  0 ", "    fake Analog id:2 links:1", "2 objects found",
                                      "Objects from Analogue Container :", "Ace pRef:030,0",
                                      "1 analogue objects found"}))
      << "no object left behind by a refusal";
}

TEST_F(BrolSwitchObjects, MediaProxyPortsGetTheirEndpointOnceTheProxyIsInUse)
{
  request(allocRequest(proxyPort, 1, 31));
  EXPECT_EQ(broltest__net32(receive(failureSig), errorAt), 11u);
  EXPECT_TRUE(broltest__eventually([&] { return program_.ramlog().find("  crswimgrc(832)") != std::string::npos; }));
  request(broltest__signal(mediaProxyUpSig, 8));
  request(allocRequest(proxyPort, 1, 31));
  EXPECT_TRUE(waitForAce("1 new IPMediaProxy pRef=60 ch=1")) << program_.out();
  EXPECT_TRUE(silent(failureSig, noAnswerMs));
}

TEST_F(BrolSwitchObjects, DumpsAsTheMonitorShowsThem)
{
  EXPECT_EQ(dump(dumpObjectsSig, 0xFFFF, "analogue objects found"),
            (std::vector<std::string>{"0 objects found", "Objects from Analogue Container :",
                                      "0 analogue objects found"}));
  EXPECT_EQ(dump(dumpObjectsSig, 7, "analogue objects found"),
            (std::vector<std::string>{"ObjId 7 not found", "Objects from Analogue Container :",
                                      "0 analogue objects found"}));
  EXPECT_EQ(dump(dumpConnIdsSig, 0, "available"), (std::vector<std::string>{"no connection id's available"}));
  request(allocRequest(isdnPort, 2, 3));
  request(allocRequest(isdnPort, 1, 4));
  request(allocRequest(analogPort, 0, 2));
  ASSERT_TRUE(waitForAce("3 link count=1")) << program_.out();
  EXPECT_EQ(dump(dumpObjectsSig, 7, "analogue objects found"),
            (std::vector<std::string>{"Ace pRef:010,1   node:  0 ", "    fake Isdn id:2 links:1",
                                      "Ace pRef:010,2   node:  0 ", "    fake Isdn id:1 links:1",
                                      "Ace pRef:030,0   node:  0 ", "    fake Analog id:3 links:1",
                                      "Objects from Analogue Container :", "Ace pRef:030,0",
                                      "1 analogue objects found"}))
      << "two channels of one port in order; no final line for an id when objects exist";
}

}  // namespace
