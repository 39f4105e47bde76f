// The IP media-switch endpoint's DSP media: the RTP or T.38 resource and the
// fax-tone detector between the endpoint's two slots, and the switching
// request to the RTP control process.

#include "CrAceIPMediaSwitchC.h"

#include "CrDspInterfaceC.h"
#include "CrIpMediaDetails.h"
#include "CrIsSignalBridgeC.h"
#include "HdModModuleDeviceSynchFacadeC.h"
#include "MyAceResourcesC.h"

#include <cstdio>
#include <string>

namespace {

const unsigned t38ChannelOffset = 10;

std::string numbered(char const* format, unsigned value)
{
    char text[96];
    snprintf(text, sizeof text, format, value);
    return text;
}

char const* directionText(unsigned direction)
{
    switch (direction) {
    case CrAceIPMediaSwitchC::IPMediaConNoWay: return "Dir: IPMediaConNoWay";
    case CrAceIPMediaSwitchC::IPMediaConTxOnly: return "Dir: IPMediaConTxOnly";
    case CrAceIPMediaSwitchC::IPMediaConRxOnly: return "Dir: IPMediaConRxOnly";
    case CrAceIPMediaSwitchC::IPMediaConTwoWay: return "Dir: IPMediaConTwoWay";
    default: return "Dir: UNKNOWN";
    }
}

}  // namespace

CrConTimeSlotC CrAceIPMediaSwitchC::readSlotOrSilence() const
{
    if (myResourcesP->myReadTs.isDefined()) return myResourcesP->myReadTs;
    aceNote((numbered(" Read ts not defined, set to hw.ts %d.", silence().highway()) +
             numbered("%d (silence)", silence().slot()))
                .c_str());
    return silence();
}

CrConTimeSlotC CrAceIPMediaSwitchC::writeSlotOrFallback() const
{
    if (myResourcesP->myWriteTs.isDefined()) return myResourcesP->myWriteTs;
    aceNote((numbered(" Write ts not defined, set to vhw.ts %d.", nowhere().highway()) + numbered("%d", nowhere().slot()))
                .c_str());
    return nowhere();
}

bool CrAceIPMediaSwitchC::dspConnect(CrConTimeSlotC const& readSlot, CrConTimeSlotC const& writeSlot)
{
    return crdsp__interface().connectIpMedia(myRtpResourceId, readSlot, writeSlot, myDspSlot, myDspId, myDspChannel, myIpInfo,
                                echoWord(), myPortRef, static_cast<unsigned short>(myBChannel));
}

bool CrAceIPMediaSwitchC::refuseUnspecified(CrConErrorC& result) const
{
    if (myIpInfo.codecType != 0 && myIpInfo.frameLength != 0) return false;
    aceError(" Could not connect IP Media switch: Codec and/or frame length unspecified");
    result.setError(CrConErrorC::NoCodecOrFrameLength);
    return true;
}

bool CrAceIPMediaSwitchC::allocateRtp(CrConErrorC& result)
{
    if (myRtpResourceId.isValid()) return true;
    const bool srtp = CrIpMediaCryptoS(myIpInfo).txSuite() != 0;
    if (!crdsp__interface().allocIpMedia(myRtpResourceId, ArMedCodecType(static_cast<unsigned char>(myIpInfo.codecType)), srtp)) {
        aceError(" Could not allocate IP Media dsp resource");
        result.setError(CrConErrorC::NoIpMediaResource);
        return false;
    }
    myResourceCodec = myIpInfo.codecType;
    return true;
}

bool CrAceIPMediaSwitchC::failConnect(CrConErrorC& result)
{
    aceError(" Could not connect DSP IP Media resource");
    result.setError(CrConErrorC::NoIpMediaResource);
    crdsp__interface().deallocResource(myRtpResourceId);
    myRtpConnected = false;
    return false;
}

bool CrAceIPMediaSwitchC::connectIpMedia(CrConErrorC& result, IPMediaStateEnu state)
{
    aceNote(myRtpConnected ? " Reconnect IP Media start" : " Connect IP Media start");
    if (refuseUnspecified(result)) return false;
    const CrConTimeSlotC readSlot = readSlotOrSilence();
    CrConTimeSlotC writeSlot;
    MyAceResourcesC& res = *myResourcesP;
    if (res.myWriteTs.isDefined()) {
        writeSlot = res.myWriteTs;
    } else if (res.dtmfReceiverConnected() && res.myOwnWriteTs.isDefined()) {
        aceNote(" DTMF receiver is connected but write TS is undefined");
        aceNote((numbered(" Use own allocated write TS hw.ts %d.", res.myOwnWriteTs.highway()) +
                 numbered("%d", res.myOwnWriteTs.slot()))
                    .c_str());
        writeSlot = res.myOwnWriteTs;
        state = IPMediaConTwoWay;
    } else {
        writeSlot = writeSlotOrFallback();
    }

    if (myIpInfo.mediaDirection == ArMedDirectionInactive) {
        aceNote(" RTP not connected, local UDP port is undefined");
        if (myRtpConnected) {
            aceNote(" Disconnect RTP");
            crdsp__interface().disconnectIpMedia(myRtpResourceId);
            sendIPMediaCtrlSwichingCommand(IPMediaConNoWay);
            myRtpConnected = false;
        }
        return true;
    }
    if (myIpInfo.peerIpAddress == 0 || myIpInfo.peerUdpPort == 0 || myIpInfo.localUdpPort == 0) {
        aceNote(" Connect IP ignored. Undefined IP details");
        return true;
    }
    if (!allocateRtp(result)) return false;
    if (!dspConnect(readSlot, writeSlot)) return failConnect(result);
    CrDspResourcePlaceS const& place = myRtpResourceId.getPlace();
    aceNote(numbered("  Connect IP Media successful ResId 0x%08X ", unsigned(place.dspId) << 16 | place.channel)
                .c_str());
    myRtpConnected = true;
    sendIPMediaCtrlSwichingCommand(state);
    if (!isT38(myIpInfo.codecType) && myIpInfo.fopToneDetection) connectFopDetector(readSlot, writeSlot);
    return true;
}

void CrAceIPMediaSwitchC::connectFopDetector(CrConTimeSlotC const& readSlot, CrConTimeSlotC const& writeSlot)
{
    if (myFopConnected) {
        aceNote(" Disconnect FoP tone detector first");
        crdsp__interface().disconnectIpMedia(myFopResourceId);
        myFopConnected = false;
    }
    if (!myFopResourceId.isValid()) {
        aceNote(" Allocate T.38 resource for FoP tone detection");
        if (!crdsp__interface().allocIpMedia(myFopResourceId, ArMedCodecType::T38, false))
            aceError(" Failed to allocate T.38 resource for FoP tone detection");
    }
    if (!myFopResourceId.isValid()) return;
    CrConTimeSlotC listen;
    switch (myIpInfo.t38Direction) {
    case CrT38DirectionSend: listen = writeSlot; break;
    case CrT38DirectionReceive: listen = readSlot; break;
    default:
        aceError(" Unknown T.38 direction, FoP tone detector not connected");
        crdsp__interface().deallocResource(myFopResourceId);
        return;
    }
    aceNote(" Connect T.38 resource for FoP tone detection");
    unsigned short slot = 0, channel = 0;
    unsigned char dspId = 0;
    if (crdsp__interface().connectIpMedia(myFopResourceId, listen, nowhere(), slot, dspId, channel, myIpInfo, echoWord(), myPortRef,
                             static_cast<unsigned short>(myBChannel))) {
        myFopConnected = true;
        return;
    }
    aceError(" Failed to connect T.38 resource for FoP tone detection");
    crdsp__interface().deallocResource(myFopResourceId);
}

bool CrAceIPMediaSwitchC::connectIpMediaTx(CrConErrorC& result, IPMediaStateEnu state, CrConTimeSlotC const& writeSlot)
{
    aceNote(myRtpConnected ? " Reconnect IP Media TX start" : " Connect IP Media TX start");
    if (refuseUnspecified(result)) return false;
    if (!allocateRtp(result)) return false;
    const CrConTimeSlotC readSlot = readSlotOrSilence();
    CrConTimeSlotC target = writeSlot;
    if (!target.isDefined()) {
        aceNote((numbered(" Write ts not defined, set to vhw.ts %d.", nowhere().highway()) +
                 numbered("%d", nowhere().slot()))
                    .c_str());
        target = nowhere();
    }
    if (!dspConnect(readSlot, target)) return failConnect(result);
    aceNote(" Connect IP Media successful");
    myRtpConnected = true;
    sendIPMediaCtrlSwichingCommand(state);
    return true;
}

bool CrAceIPMediaSwitchC::disconnectIpMedia()
{
    aceRecord(10);
    if (myState != IPMediaConNoWay) {
        sendIPMediaCtrlSwichingCommand(IPMediaConNoWay);
        if (myRtpConnected) crdsp__interface().disconnectIpMedia(myRtpResourceId);
    }
    if (myFopConnected) {
        aceNote(" Disconnect and dealloc FoP tone detector");
        crdsp__interface().disconnectIpMedia(myFopResourceId);
        crdsp__interface().deallocResource(myFopResourceId);
    }
    myFopConnected = false;
    myRtpConnected = false;
    myState = IPMediaConNoWay;
    return true;
}

void CrAceIPMediaSwitchC::sendIPMediaCtrlSwichingCommand(IPMediaStateEnu state)
{
    void* device = nullptr;
    HdModModuleDeviceSynchFacadeC::findDspDevice(SmSlotIdC(static_cast<unsigned char>(myDspSlot)), myDspId, device);
    const unsigned channel = myDspChannel + (isT38(myResourceCodec) ? t38ChannelOffset : 0);
    unsigned direction = state;
    if (myIpInfo.localUdpPort == 0) {
        aceNote(" local RTP port is 0: deactivate RTP!!!");
        direction = IPMediaConNoWay;
    }
    aceNote((numbered(" Send IS RTP switching command: DSP Id/ch %d/", myDspId) + numbered("%d ", channel) +
             directionText(direction))
                .c_str());
    CrIsSignalBridgeC::sendIsRtpSwitchingReqSig(
        myDspId, static_cast<std::uint16_t>(channel), myDspSlot, myIpInfo.localUdpPort, myIpInfo.localIpAddress,
        myIpInfo.peerUdpPort, myIpInfo.peerIpAddress, static_cast<std::uint8_t>(direction),
        reinterpret_cast<std::uint64_t>(device), myIpInfo.codecType, myIpInfo.frameLength);
    myState = state;
    stateRecord();
}
