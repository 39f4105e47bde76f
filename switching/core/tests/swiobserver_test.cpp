// How the notifications observer decodes the switching process's
// notifications: which handler gets which fields, and which signals it
// leaves to its caller. Signals are real buffers of this test's own
// process.

#include "support/swiLayerProcess.h"

#include "CrSwiAsynchObserverC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <sstream>

namespace swiobserver_test {

// Writes every call as a line.
class RecordingObserverC : public CrSwiAsynchObserverC {
 public:
  mutable std::ostringstream calls;

  void handleBrolError(CrConErrorC const& result) const override
  {
    calls << "brolError error=" << result.getError() << " connId=" << result.getConnId() << "\n";
  }
  void hdlT38ForcedDisconnect(unsigned value) const override { calls << "t38 " << std::hex << value << "\n"; }
  void handleCallRecordingError(CrConErrorS const& result, SmPortReferenceC const& port, unsigned short channel,
                                unsigned destination) const override
  {
    calls << "recordingError error=" << unsigned(result.error) << " port=" << unsigned(port)
          << " channel=" << channel << " to=" << std::hex << destination << "\n";
  }
  void handleCallRecorderState(CallRecorderStateEnu state, SmPortReferenceC const& port, unsigned short channel,
                               ArNodeIdC const& node, unsigned destination, unsigned short fileIndex,
                               char const* name) const override
  {
    calls << "recorderState state=" << unsigned(state) << " port=" << unsigned(port) << " channel=" << channel
          << " node=" << unsigned(node) << " to=" << std::hex << destination << std::dec << " index=" << fileIndex
          << " name=" << name << "\n";
  }
  void handleFskPacketComplete(SmPortReferenceC const& port, unsigned short channel, bool flag) const override
  {
    calls << "fsk port=" << unsigned(port) << " channel=" << channel << " flag=" << flag << "\n";
  }
  void handleDspCodeReloaded(SigRec* const& sig) const override
  {
    calls << "dspCodeReloaded size=" << OsLibDeviceSynchFacadeC::bufSize(const_cast<SigRec**>(&sig)) << "\n";
  }
};

using Bytes = std::vector<uint8_t>;

Bytes signal(uint32_t sigNo, size_t size)
{
  Bytes bytes(size, 0);
  memcpy(bytes.data(), &sigNo, 4);
  return bytes;
}

Bytes& net16(Bytes& bytes, size_t at, uint16_t value)
{
  const uint16_t net = htons(value);
  memcpy(bytes.data() + at, &net, 2);
  return bytes;
}

Bytes& net32(Bytes& bytes, size_t at, uint32_t value)
{
  const uint32_t net = htonl(value);
  memcpy(bytes.data() + at, &net, 4);
  return bytes;
}

Bytes failure(uint32_t sigNo, size_t size, uint32_t error, uint32_t connId)
{
  Bytes bytes = signal(sigNo, size);
  net32(bytes, 8, error);
  return net32(bytes, 28, connId);
}

Bytes recordingError()
{
  Bytes bytes = failure(0x6C4F, 96, 12, 0);
  net16(bytes, 84, 0x0203);
  net32(bytes, 88, 0x00050006);
  return net32(bytes, 92, 0xABCD0001);
}

Bytes recorderState(size_t size, const char* name)
{
  Bytes bytes = signal(0x6C48, size);
  net32(bytes, 8, 4);
  net16(bytes, 12, 0x0102);
  net32(bytes, 16, 0x00070008);
  net16(bytes, 20, 3);
  net32(bytes, 24, 0x1234);
  net16(bytes, 28, 9);
  memcpy(bytes.data() + 30, name, std::min(strlen(name), size - 30));
  return bytes;
}

Bytes fsk(uint8_t flag)
{
  Bytes bytes = signal(0x6C38, 20);
  net16(bytes, 8, 0x0044);
  net32(bytes, 12, 0x00090002);
  bytes[16] = flag;
  bytes[17] = 1;
  return bytes;
}

struct RowS {
  const char* name;
  Bytes sig;
  bool taken;  // handled and freed
  std::string calls;
};

class SwiObserver : public SwiLayerTest {};

TEST_F(SwiObserver, NotificationsReachTheirHandlersOthersStayWithTheCaller)
{
  const std::vector<RowS> rows = {
      {"DSP code reloaded", signal(0x470B, 16), true, "dspCodeReloaded size=16\n"},
      {"switching failure", failure(0x6C25, 88, 21, 0x300), true, "brolError error=21 connId=768\n"},
      {"failure that says no error", failure(0x6C25, 88, 70, 0), true, "brolError error=70 connId=0\n"},
      {"forced T.38 disconnection", failure(0x6C3C, 88, 0, 0x01020304), true, "t38 1020304\n"},
      {"call-recording error", recordingError(), true,
       "recordingError error=12 port=515 channel=6 to=abcd0001\n"},
      {"call-recorder state", recorderState(40, "rec.wav"), true,
       "recorderState state=4 port=258 channel=8 node=3 to=1234 index=9 name=rec.wav\n"},
      {"call-recorder state whose name fills the signal", recorderState(33, "abcdef"), true,
       "recorderState state=4 port=258 channel=8 node=3 to=1234 index=9 name=abc\n"},
      {"FSK packet, flag 1", fsk(1), true, "fsk port=68 channel=2 flag=1\n"},
      {"FSK packet, flag 2", fsk(2), true, "fsk port=68 channel=2 flag=0\n"},
      {"call-recorder state too short for its fields", signal(0x6C48, 20), true, ""},
      {"another DSP event", signal(0x4708, 16), false, ""},
      {"another switching operation", signal(0x6C26, 40), false, ""},
      {"a trace record", signal(0x6E01, 60), false, ""},
  };
  for (const RowS& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingObserverC observer;
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSig(static_cast<unsigned>(row.sig.size()), 0));
    ASSERT_NE(sig, nullptr);
    memcpy(sig, row.sig.data(), row.sig.size());
    SigRec* const given = sig;
    EXPECT_EQ(observer.update(sig), row.taken);
    EXPECT_EQ(observer.calls.str(), row.calls);
    if (row.taken) {
      EXPECT_EQ(sig, nullptr) << "freed";
    } else {
      EXPECT_EQ(sig, given) << "left with the caller";
      OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
  }
}

}  // namespace
