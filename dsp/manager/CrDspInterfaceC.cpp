#include "CrDspInterfaceC.h"
#include "CrDspRequest.h"

#include "DspSignals.h"
#include "OsLibDeviceSynchFacadeC.h"

std::uint32_t crDspManProc_ = 0;
std::uint32_t crDspMonProc_ = 0;

namespace {

// Slot, owner and the two values of a detector's connect.
void detectorFields(DspInterfaceRequestRec& request, CrConTimeSlotC const& slot, unsigned owner, unsigned id1,
                    unsigned id2)
{
    request.timeSlot[0] = &slot;
    request.ownerProcess = owner;
    request.signalId1 = id1;
    request.signalId2 = id2;
}

}  // namespace

CrDspInterfaceC* CrDspInterfaceC::getInstance()
{
    static CrDspInterfaceC myInstance;
    return &myInstance;
}

bool CrDspInterfaceC::myAllocResource(CrDspResourceIdC& id, CrDspInterfaceActionEnu action, unsigned char dsp)
{
    return crDspAsk(action, &id, [dsp](DspInterfaceRequestRec& request) { request.dspIndex = dsp; });
}

bool CrDspInterfaceC::myDisconnectResource(CrDspResourceIdC const& id) { return crDspAsk(CrDspActionDisconnect, &id); }

bool CrDspInterfaceC::deallocResource(CrDspResourceIdC& id) { return crDspAsk(CrDspActionDealloc, &id); }

bool CrDspInterfaceC::allocToneGen(CrDspResourceIdC& id) { return myAllocResource(id, CrDspActionAllocToneGen, anyDsp); }

bool CrDspInterfaceC::connectToneGen(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, crDspToneEnum tone,
                                     crDspAttenuationEnum attenuation)
{
    return crDspAsk(CrDspActionConnectToneGen, &id, [&](DspInterfaceRequestRec& request) {
        request.timeSlot[0] = &slot;
        request.tone = tone;
        request.attenuation = attenuation;
    });
}

bool CrDspInterfaceC::disconnectToneGen(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocToneDet(CrDspResourceIdC& id) { return myAllocResource(id, CrDspActionAllocToneDet, anyDsp); }

bool CrDspInterfaceC::allocRobustToneDet(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocRobustToneDet, anyDsp);
}

bool CrDspInterfaceC::connectToneDet(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, unsigned owner,
                                     unsigned id1, unsigned id2, bool flag)
{
    return crDspAsk(CrDspActionConnectToneDet, &id, [&](DspInterfaceRequestRec& request) {
        detectorFields(request, slot, owner, id1, id2);
        request.detectorFlag = flag ? 1 : 0;
    });
}

bool CrDspInterfaceC::disconnectToneDet(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocDialToneDet(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocDialToneDet, anyDsp);
}

bool CrDspInterfaceC::connectDialToneDet(CrDspResourceIdC const& id, CrConTimeSlotC const& slot,
                                         crDspAttenuationEnum attenuation, unsigned short word, unsigned owner,
                                         unsigned id1, unsigned id2)
{
    return crDspAsk(CrDspActionConnectDialToneDet, &id, [&](DspInterfaceRequestRec& request) {
        detectorFields(request, slot, owner, id1, id2);
        request.detAttenuation = attenuation;
        request.controlWord = word;
    });
}

bool CrDspInterfaceC::disconnectDialToneDet(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocCongestionToneDetector(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocCongToneDet, anyDsp);
}

bool CrDspInterfaceC::connectCongestionToneDetector(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, bool flag,
                                                    crDspAttenuationEnum attenuation, unsigned owner, unsigned id1,
                                                    unsigned id2)
{
    return crDspAsk(CrDspActionConnectCongToneDet, &id, [&](DspInterfaceRequestRec& request) {
        detectorFields(request, slot, owner, id1, id2);
        request.flag1 = flag ? 1 : 0;
        request.attenuation = attenuation;
    });
}

bool CrDspInterfaceC::disconnectCongestionToneDetector(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocDualToneDetector(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocDualToneDet, anyDsp);
}

bool CrDspInterfaceC::connectDualToneDetector(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, bool flagA,
                                              bool flagB, unsigned owner, unsigned id1, unsigned id2)
{
    return crDspAsk(CrDspActionConnectDualToneDet, &id, [&](DspInterfaceRequestRec& request) {
        detectorFields(request, slot, owner, id1, id2);
        request.flag1 = flagA ? 1 : 0;
        request.flag2 = flagB ? 1 : 0;
    });
}

bool CrDspInterfaceC::disconnectDualToneDetector(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocMFToneGenerator(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocMFToneGen, anyDsp);
}

bool CrDspInterfaceC::connectMFToneGen(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, crDspToneEnum tone,
                                       bool flag)
{
    return crDspAsk(CrDspActionConnectMFToneGen, &id, [&](DspInterfaceRequestRec& request) {
        request.timeSlot[0] = &slot;
        request.tone = tone;
        request.mfFlag = flag ? 1 : 0;
    });
}

bool CrDspInterfaceC::disconnectMFToneGen(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocMFToneDetector(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocMFToneDet, anyDsp);
}

bool CrDspInterfaceC::connectMFToneDetector(CrDspResourceIdC const& id, CrConTimeSlotC const& slot,
                                            SmPortReferenceC portRef, unsigned short bChannel, bool flag)
{
    return crDspAsk(CrDspActionConnectMFToneDet, &id, [&](DspInterfaceRequestRec& request) {
        request.timeSlot[0] = &slot;
        request.portReference = static_cast<unsigned short>(portRef);
        request.bChannel = bChannel;
        request.mfFlag = flag ? 1 : 0;
    });
}

bool CrDspInterfaceC::disconnectMFToneDetector(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

void CrDspInterfaceC::setMFToneDetParams(bool lowPower, bool sendDecisionValues)
{
    const unsigned size = 12;
    auto* flags = static_cast<unsigned char*>(OsLibDeviceSynchFacadeC::allocSigClear(size, DspMfToneDetFlagsSig));
    if (flags == nullptr) return;
    flags[8] = lowPower ? 1 : 0;
    flags[9] = sendDecisionValues ? 1 : 0;
    OsLibDeviceSynchFacadeC::send(&flags, crDspManProc_);
}

bool CrDspInterfaceC::allocHandsfree(CrDspResourceIdC& id) { return myAllocResource(id, CrDspActionAllocHandsfree, anyDsp); }

bool CrDspInterfaceC::connectHandsfree(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA,
                                       CrConTimeSlotC const& slotB, CrConTimeSlotC const& slotC,
                                       CrConTimeSlotC const& slotD, unsigned short word1, unsigned short word2)
{
    return crDspAsk(CrDspActionConnectHandsfree, &id, [&](DspInterfaceRequestRec& request) {
        request.timeSlot[0] = &slotA;
        request.timeSlot[1] = &slotB;
        request.timeSlot[2] = &slotC;
        request.timeSlot[3] = &slotD;
        request.controlWord = word1;
        request.controlWord2 = word2;
    });
}

bool CrDspInterfaceC::handsfreeUpdate(CrDspResourceIdC const& id, unsigned short word1, unsigned short word2)
{
    return crDspAsk(CrDspActionHandsfreeUpdate, &id, [&](DspInterfaceRequestRec& request) {
        request.controlWord = word1;
        request.controlWord2 = word2;
    });
}

bool CrDspInterfaceC::disconnectHandsfree(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocSimpleConnect(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocSimpleConnect, anyDsp);
}

bool CrDspInterfaceC::allocQIRT7SimpleConnect(SmSlotIdC const& slot, CrDspResourceIdC& id)
{
    return crDspAsk(CrDspActionAllocQIRT7SimpleConnect, &id, [&](DspInterfaceRequestRec& request) {
        request.slotId = static_cast<unsigned char>(slot);
    });
}

bool CrDspInterfaceC::connectSimpleConnect(CrDspResourceIdC const& id, CrConTimeSlotC const& from,
                                           CrConTimeSlotC const& to, crDspAttenuationEnum attenuation)
{
    return crDspAsk(CrDspActionConnectSimpleConnect, &id, [&](DspInterfaceRequestRec& request) {
        request.timeSlot[0] = &from;
        request.timeSlot[3] = &to;
        request.attenuation = attenuation;
    });
}

bool CrDspInterfaceC::disconnectSimpleConnect(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocTempSensor(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocTempSensor, anyDsp);
}

bool CrDspInterfaceC::readTemperatureSensor(CrDspResourceIdC const& id, unsigned process)
{
    // The manager records the requester on its own thread.
    return crDspAsk(CrDspActionReadTempSensor, &id,
               [process](DspInterfaceRequestRec& request) { request.ownerProcess = process; });
}

bool CrDspInterfaceC::writeToGPIO(unsigned short value)
{
    CrDspResourceIdC gpio;
    if (!myAllocResource(gpio, CrDspActionAllocGpio, anyDsp)) return false;
    const bool written = crDspAsk(CrDspActionWriteGpio, &gpio,
                             [value](DspInterfaceRequestRec& request) { request.gpioValue = value & 0xFF; });
    deallocResource(gpio);
    return written;
}

bool CrDspInterfaceC::dspCpuTest(unsigned char dspIndex)
{
    return crDspAsk(CrDspActionCpuTest, nullptr,
                    [dspIndex](DspInterfaceRequestRec& request) { request.dspIndex = dspIndex; });
}

bool CrDspInterfaceC::dspModulReset(SmSlotIdC const& slot)
{
    return crDspAsk(CrDspActionModulReset, nullptr,
               [&](DspInterfaceRequestRec& request) { request.slotId = static_cast<unsigned char>(slot); });
}
