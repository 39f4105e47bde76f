// Trace channels against a real kernel server: the manager lives in this
// test's layer process, "maLstProc" and the trace destination are peers that
// keep what they get. Commands reach the manager as real signals.

#include "support/oselLayerProcess.h"

#include "MaMonTracerManagerC.h"
#include "MaMonTracerSignals.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>

#include <regex>
#include <string>

namespace tracer_test {

MaMonTracerNamesS names[] = {
    {"SKT", "Sockets"}, {"", "No short name"}, {"XPT", "Transports"}, {"AUX", "Auxiliary"},
};
const unsigned char defaults[] = {2, 40};

void put32(OselBytes& bytes, size_t at, uint32_t value) { memcpy(bytes.data() + at, &value, 4); }
void putNet32(OselBytes& bytes, size_t at, uint32_t value) { put32(bytes, at, htonl(value)); }
void put64(OselBytes& bytes, size_t at, uint64_t value) { memcpy(bytes.data() + at, &value, 8); }

// A trace text signal's data.
std::string textOf(const OselBytes& signal) {
  const auto length = oseltest__field<uint16_t>(signal, 68);
  return std::string(signal.begin() + 76, signal.begin() + 76 + length);
}

class MaMonTracer : public OselLayerProcessTest {
 protected:
  void SetUp() override {
    OselLayerProcessTest::SetUp();
    osLibDeviceSynchFacadeInstallHooks();  // as the programs' main does
    ASSERT_TRUE(destination_.start());
    destinationId_ = OsLibDeviceSynchFacadeC::huntWithTmo("traceDest", 5000);
    ASSERT_NE(destinationId_, 0u);
  }

  // Sends the command to this process and hands what arrives to the manager.
  bool command(MaMonTracerManagerC& manager, const OselBytes& bytes) {
    void* signal = OsLibDeviceSynchFacadeC::allocSig(bytes.size(), 0);
    memcpy(signal, bytes.data(), bytes.size());
    OsLibDeviceSynchFacadeC::send(&signal, OsLibDeviceSynchFacadeC::getCurrentPid());
    SigRec* received = OsLibDeviceSynchFacadeC::receiveAllTmo(5000);
    EXPECT_NE(received, nullptr);
    if (received == nullptr) return false;
    const bool taken = manager.handleSig(received);
    if (received != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&received);
    return taken;
  }

  static OselBytes head(uint32_t sigNo, size_t size, const MaMonTracerManagerC& manager) {
    OselBytes bytes(size, 0);
    put32(bytes, 0, sigNo);
    put64(bytes, 8, reinterpret_cast<uint64_t>(&manager));
    return bytes;
  }

  OselBytes outputOn(const MaMonTracerManagerC& manager, const std::string& name) {
    OselBytes bytes = head(MaMonSigOutputOn, 24 + name.size() + 1, manager);
    putNet32(bytes, 20, destinationId_);
    memcpy(bytes.data() + 24, name.c_str(), name.size() + 1);
    return bytes;
  }

  static OselBytes setChannel(const MaMonTracerManagerC& manager, uint8_t channel, bool on) {
    OselBytes bytes = head(MaMonSigSetChannel, 20, manager);
    bytes[18] = channel;
    bytes[19] = on ? 1 : 0;
    return bytes;
  }

  // The texts of the trace signals the destination got since the last call.
  std::vector<OselBytes> takeTraces(size_t count) {
    destination_.waitFor(taken_ + count);
    std::vector<OselBytes> all = destination_.received();
    std::vector<OselBytes> fresh(all.begin() + taken_, all.end());
    taken_ = all.size();
    return fresh;
  }

  OselRecordingPeerC destination_{"traceDest", {{MaMonSigTraceText, nullptr}}};
  uint32_t destinationId_ = 0;
  size_t taken_ = 0;
};

TEST_F(MaMonTracer, AttachWaitsForTheListProcessAndListsTheChannelNames) {
  MaMonTracerManagerC manager(4, names, defaults, 2, true);
  manager.attach(1077, true);
  OselRecordingPeerC lister("maLstProc", {{MaMonSigAttach, nullptr}, {MaMonSigDetach, nullptr}});
  ASSERT_TRUE(lister.start());
  // The search answer is the attach record itself, passed on to its finder.
  SigRec* found = OsLibDeviceSynchFacadeC::receiveSigTmo(5000, MaMonSigAttach);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(manager.handleSig(found));
  EXPECT_EQ(found, nullptr);
  ASSERT_TRUE(lister.waitFor(1));
  manager.attach(1078, false);
  manager.detach();
  ASSERT_TRUE(lister.waitFor(3));

  const std::string list = std::string("SKT") + '\0' + "No short name" + '\0' + "XPT" + '\0' + "AUX" + '\0' + '\0';
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const OselBytes attach = lister.received()[i];
    ASSERT_EQ(attach.size(), 49 + list.size() - 1);
    EXPECT_EQ(oseltest__field<uint32_t>(attach, 0), 0x2701u);
    EXPECT_EQ(oseltest__field<uint64_t>(attach, 8), reinterpret_cast<uint64_t>(&manager));
    EXPECT_EQ(oseltest__field<uint64_t>(attach, 16), 0u);
    EXPECT_EQ(ntohl(oseltest__field<uint32_t>(attach, 24)), OsLibDeviceSynchFacadeC::getCurrentPid());
    EXPECT_EQ(ntohs(oseltest__field<uint16_t>(attach, 28)), i == 0 ? 1077 : 1078);
    EXPECT_EQ(ntohl(oseltest__field<uint32_t>(attach, 32)), 1u << 8);
    EXPECT_EQ(ntohl(oseltest__field<uint32_t>(attach, 36)), 1u << 2);
    EXPECT_EQ(attach[40], 4);
    EXPECT_EQ(std::string(attach.begin() + 41, attach.begin() + 41 + list.size()), list);
  }
  const OselBytes detach = lister.received()[2];
  EXPECT_EQ(detach.size(), 16u);
  EXPECT_EQ(oseltest__field<uint32_t>(detach, 0), 0x2702u);
  EXPECT_EQ(oseltest__field<uint64_t>(detach, 8), reinterpret_cast<uint64_t>(&manager));
}

TEST_F(MaMonTracer, CommandsSwitchChannelsAndTheOutputGivesStampedLines) {
  MaMonTracerManagerC manager(4, names, true);
  EXPECT_FALSE(manager.monitor(0, "before %d", 1));
  EXPECT_TRUE(command(manager, outputOn(manager, "NAME ")));
  EXPECT_FALSE(manager.monitor(0, "channel off"));
  EXPECT_TRUE(command(manager, setChannel(manager, 0, true)));
  EXPECT_TRUE(command(manager, setChannel(manager, 1, true)));
  EXPECT_TRUE(command(manager, setChannel(manager, 200, true)));  // ignored
  EXPECT_TRUE(manager.monitor(0, "value %d  \t", 7));
  EXPECT_TRUE(manager.monitor(1, HeapStr("plain")));
  manager.printNewLine();
  EXPECT_TRUE(manager.monitor(HeapStr("after new line")));
  std::vector<OselBytes> traces = takeTraces(3);
  ASSERT_EQ(traces.size(), 3u);
  const std::string stamp = "\\d\\d:[0-5]\\d:[0-5]\\d\\.\\d\\d\\d: ";
  EXPECT_TRUE(std::regex_match(textOf(traces[0]), std::regex("NAME " + stamp + "SKT: value 7\r\n")))
      << textOf(traces[0]);
  EXPECT_TRUE(std::regex_match(textOf(traces[1]), std::regex("NAME " + stamp + "plain\r\n"))) << textOf(traces[1]);
  EXPECT_TRUE(std::regex_match(textOf(traces[2]), std::regex("NAME \r\n" + stamp + "SKT: after new line\r\n")))
      << textOf(traces[2]);
  // Unbuffered: the capacity is the line's length.
  EXPECT_EQ(oseltest__field<uint16_t>(traces[0], 70), oseltest__field<uint16_t>(traces[0], 68));
  EXPECT_EQ(oseltest__field<uint16_t>(traces[0], 72), 0);
  for (uint8_t channel = 4; channel < 250; channel += 49) EXPECT_FALSE(manager.getMonitorOn(channel));

  // All channels at once: only channel 2 (bit 2 of the low word).
  OselBytes all = head(MaMonSigSetAllChannels, 28, manager);
  putNet32(all, 24, 1u << 2);
  EXPECT_TRUE(command(manager, all));
  EXPECT_FALSE(manager.getMonitorOn(0));
  EXPECT_TRUE(manager.getMonitorOn(2));
  EXPECT_TRUE(command(manager, head(MaMonSigOutputOff, 16, manager)));
  EXPECT_FALSE(manager.monitor(2, "off"));
  EXPECT_TRUE(command(manager, outputOn(manager, "")));
  EXPECT_TRUE(command(manager, head(MaMonSigTracingOff, 16, manager)));
  EXPECT_FALSE(manager.isRollingTraceOn());
  EXPECT_FALSE(manager.getMonitorOn(2));
  EXPECT_TRUE(takeTraces(0).empty());
}

TEST_F(MaMonTracer, BufferingGathersLinesUpTo1680Bytes) {
  MaMonTracerManagerC manager(4, names, false);
  ASSERT_TRUE(command(manager, outputOn(manager, "")));
  ASSERT_TRUE(command(manager, setChannel(manager, 2, true)));
  manager.enableBufferingMode();
  const std::string line(98, 'x');  // 100 bytes with "\r\n", "XPT: " in front
  for (int i = 0; i < 15; ++i) manager.monitor(2, "%s", line.c_str());
  EXPECT_TRUE(takeTraces(0).empty());
  manager.monitor(2, "%s", line.c_str());  // 15 * 105 + 105 is not below 1680
  std::vector<OselBytes> traces = takeTraces(2);
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_EQ(oseltest__field<uint16_t>(traces[0], 70), 1680);
  EXPECT_EQ(textOf(traces[0]).size(), 15u * 105);
  EXPECT_EQ(textOf(traces[1]), "XPT: " + line + "\r\n");
  manager.monitor(2, "last");
  manager.disableBufferingMode();
  traces = takeTraces(1);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(textOf(traces[0]), "XPT: last\r\n");
  EXPECT_EQ(oseltest__field<uint16_t>(traces[0], 70), 1680);
}

TEST_F(MaMonTracer, HexDumpShowsSeventyBytesAndTheWholeLength) {
  MaMonTracerManagerC manager(4, names, false);
  ASSERT_TRUE(command(manager, outputOn(manager, "")));
  ASSERT_TRUE(command(manager, setChannel(manager, 1, true)));
  unsigned char data[100];
  for (int i = 0; i < 100; ++i) data[i] = static_cast<unsigned char>(i);
  EXPECT_TRUE(manager.monitor(1, data, 100, "rx %s", "now"));
  ArTypDataStruct* none = nullptr;
  EXPECT_TRUE(manager.monitor(1, none, "empty"));
  std::vector<OselBytes> traces = takeTraces(2);
  ASSERT_EQ(traces.size(), 2u);
  std::string hex;
  for (int i = 0; i < 70; ++i) {
    char byte[4];
    snprintf(byte, sizeof byte, "%02X ", i);
    hex += byte;
  }
  hex.pop_back();  // trailing blanks are cut from a line
  EXPECT_EQ(textOf(traces[0]), "rx now: length= 100: " + hex + "\r\n");
  EXPECT_EQ(textOf(traces[1]), "empty: length= 0: {null}\r\n");
}

TEST_F(MaMonTracer, CommandsOfOtherManagersAndBrokenOnesAreNotActedOn) {
  MaMonTracerManagerC manager(4, names, false);
  MaMonTracerManagerC other(4, names, false);
  ASSERT_TRUE(command(manager, outputOn(manager, "A ")));
  ASSERT_TRUE(command(manager, setChannel(manager, 0, true)));
  struct RowS {
    const char* name;
    OselBytes bytes;
    bool taken;
  };
  OselBytes noNul = outputOn(manager, "B ");
  noNul.back() = 'x';
  OselBytes shortAll = head(MaMonSigSetAllChannels, 24, manager);
  const RowS rows[] = {
      {"another manager's 0x270F is consumed", head(MaMonSigOtherManager, 16, other), true},
      {"another manager's channel command", setChannel(other, 0, false), false},
      {"another manager's output off", head(MaMonSigOutputOff, 16, other), false},
      {"a name without its zero", noNul, true},
      {"a set-all command too short for its words", shortAll, true},
      {"an unknown operation", head(0x270A, 16, manager), false},
  };
  for (const RowS& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(command(manager, row.bytes), row.taken);
    EXPECT_TRUE(manager.getMonitorOn(0));
  }
  EXPECT_FALSE(other.isRollingTraceOn());
  // The two broken commands left a line each on channel 0 of the first output.
  std::vector<OselBytes> traces = takeTraces(2);
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_EQ(textOf(traces[0]).substr(0, 7), "A SKT: ");
  EXPECT_NE(textOf(traces[0]).find("0x2707 of 27 bytes dropped"), std::string::npos);
  EXPECT_NE(textOf(traces[1]).find("0x2703 of 24 bytes dropped"), std::string::npos);
  SigRec* foreign = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSig(16, 0x6E00));
  EXPECT_FALSE(manager.handleSig(foreign));
  OsLibDeviceSynchFacadeC::freeBuf(&foreign);
}

}  // namespace
