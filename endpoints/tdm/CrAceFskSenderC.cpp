#include "CrAceFskSenderC.h"

#include "CrAceRefusal.h"
#include "SwitchAnalogRecords.h"
#include "SwitchFskModulatorRec.h"

#include "OsLibDeviceSynchFacadeC.h"

namespace {

const unsigned notImplemented = 35;
const unsigned terminalFskSender = 15;

}  // namespace

CrAceFskSenderC::CrAceFskSenderC(SmPortReferenceC const& port, unsigned bChannel)
    : CrAceC(CrAceFskSender, port, bChannel, false, false)
{
    myAcsType = CrAcsTypeFskSender;
}

CrAceFskSenderC::~CrAceFskSenderC() = default;

bool CrAceFskSenderC::refuse(CrConErrorC& result, char const* text, unsigned p1, unsigned p2) const
{
    result.setObjId1(id());
    result.setConnId(ownerConnId());
    return crace__refuseReported(result, id(), text, notImplemented, terminalFskSender, p1, p2);
}

bool CrAceFskSenderC::allocFskModulator(CrConErrorC& result, SwitchFskModulatorRec* request)
{
    if (!request->allocate) return true;
    myRequestReference = request->origin;
    myReplyProcess = OsLibDeviceSynchFacadeC::sender(&request);
    if (startFskModulatorTx(result, request)) return true;
    aceError("Failed to connect FSK modulator for fsk sender ace");
    return false;
}

bool CrAceFskSenderC::treatFskMsgSent(CrConErrorC& result, bool sentOk)
{
    bool ok = true;
    if (!stopFskModulator(result)) {
        aceError("Failed to deallocate FSK modulator for fsk sender ace");
        ok = false;
    }
    if (myReplyProcess == 0) return false;
    auto* done = static_cast<SwitchCompletedRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchCompletedRec), SwitchCompletedFskModulatorSig));
    if (done != nullptr) {
        done->portRef = static_cast<unsigned short>(myPortRef);
        done->channel = myBChannel;
        done->reference = myRequestReference;
        done->result = sentOk;
        OsLibDeviceSynchFacadeC::send(&done, myReplyProcess);
        if (done != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&done);
    }
    return ok;
}

int CrAceFskSenderC::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    highway = Undefined;
    slot = Undefined;
    return 0;
}

bool CrAceFskSenderC::connectTone(CrConErrorC& result, CrConTimeSlotC const&, crDspAttenuationEnum)
{
    return refuse(result, "Cannot start connectTone, feature not implemented for fsk sender ace");
}

bool CrAceFskSenderC::changeTone(CrConErrorC& result, CrConTimeSlotC const&, crDspAttenuationEnum)
{
    return refuse(result, "Cannot start changeTone, feature not implemented for fsk sender ace");
}

bool CrAceFskSenderC::disconnectTone(CrConErrorC& result)
{
    return refuse(result, "Cannot start disconnectTone, feature not implemented for fsk sender ace");
}

bool CrAceFskSenderC::connectRxTs(CrConErrorC& result, CrConChannelEndC const&)
{
    return refuse(result, "Cannot connectRxTs, feature not implemented for fsk sender ace");
}

bool CrAceFskSenderC::connectTwoWay(CrConErrorC& result, CrConChannelEndC const&)
{
    return refuse(result, "Cannot connectTwoWay, feature not implemented for fsk sender ace");
}

bool CrAceFskSenderC::disconnectRxTs(CrConErrorC& result)
{
    return refuse(result, "Cannot disconnectRxTs, feature not implemented for fsk sender ace");
}

bool CrAceFskSenderC::startMute(CrConErrorC& result)
{
    return refuse(result, "Cannot start mute, feature not implemented for fsk sender ace");
}

bool CrAceFskSenderC::stopMute(CrConErrorC& result)
{
    return refuse(result, "Cannot stop mute, feature not implemented for fsk sender ace");
}

bool CrAceFskSenderC::startDtmfSign(CrConErrorC& result, CrConDtmfEnum&, crDspToneEnum)
{
    return refuse(result, "Cannot start dtmf sign, feature not implemented for fsk sender ace");
}

bool CrAceFskSenderC::stopDtmfSign(CrConErrorC& result, CrConDtmfEnum&)
{
    return refuse(result, "Cannot stop dtmf sign, feature not implemented for fsk sender ace");
}

bool CrAceFskSenderC::startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const& port, unsigned channel,
                                        ArSigSwitchProcessIdEnu, SmPortReferenceC const&, unsigned, bool, bool, bool)
{
    return refuse(result, "Cannot start dtmf receiver, feature not implemented for fsk sender ace",
                  static_cast<unsigned short>(port), channel);
}

bool CrAceFskSenderC::stopDtmfReceiver(CrConErrorC& result)
{
    return refuse(result, "Cannot stop dtmf receiver, feature not implemented for fsk sender ace");
}
