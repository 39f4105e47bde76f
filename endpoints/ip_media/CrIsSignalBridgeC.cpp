#include "CrIsSignalBridgeC.h"

#include "IsRtpSignalServiceC.h"
#include "OsLnhDeviceSynchFacadeC.h"

namespace {

template <typename Rec> void sendToBridge(Rec* rec)
{
    SigRec* sig = reinterpret_cast<SigRec*>(rec);
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_isRtpCtrlProc, true);
}

}  // namespace

void CrIsSignalBridgeC::sendIsRtpSwitchingReqSig(std::uint8_t dspId, std::uint16_t dspChannel, std::uint16_t dspSlot,
                                                 std::uint16_t localPort, std::uint32_t localAddress,
                                                 std::uint16_t peerPort, std::uint32_t peerAddress,
                                                 std::uint8_t direction, std::uint64_t dspDevice, std::uint32_t codec,
                                                 std::uint32_t frameLength)
{
    IsRtpSwitchingReqRec* rec = IsRtpSignalServiceC::allocIsRtpSwitchingReqSig();
    if (rec == nullptr) return;
    rec->dspId = dspId;
    rec->dspChannel = dspChannel;
    rec->dspSlot = dspSlot;
    rec->localPort = localPort;
    rec->localAddress = localAddress;
    rec->peerPort = peerPort;
    rec->peerAddress = peerAddress;
    rec->direction = direction;
    rec->dspDevice = dspDevice;
    rec->codec = codec;
    rec->frameLength = frameLength;
    rec->zero = 0;
    sendToBridge(rec);
}

void CrIsSignalBridgeC::sendIsT38SwitchingReqSig(std::uint8_t value1, std::uint16_t value2, std::uint16_t value3,
                                                 std::uint8_t value4, std::uint16_t value5, std::uint16_t value6,
                                                 std::uint64_t value7)
{
    IsT38SwitchingReqRec* rec = IsRtpSignalServiceC::allocIsT38SwitchingReqSig();
    if (rec == nullptr) return;
    rec->value1 = value1;
    rec->value2 = value2;
    rec->value3 = value3;
    rec->value4 = value4;
    rec->value5 = value5;
    rec->value6 = value6;
    rec->value7 = value7;
    sendToBridge(rec);
}
