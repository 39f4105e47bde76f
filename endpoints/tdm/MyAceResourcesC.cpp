#include "MyAceResourcesC.h"

#include "CrAcsHooks.h"
#include "CrAcsTrace.h"

#include "CrDspInterfaceC.h"
#include "MaAllAsynchFacadeC.h"

namespace {

using Texts = MyAceResourcesC::TextsS;

const Texts dialToneTexts = {"could not allocate dialtone detector", "could not connect dial tone detector",
                             "could not disconnect dial tone detector", "could not deallocate dial tone detector"};
const Texts dtmfTxTexts = {"Failed to allocate dtmfTx resource, could not allocate DTMF generator",
                           "Failed to send dtmf tone, could not connect tone generator",
                           "could not disconnect tone generator", "could not deallocat tone generator"};
const Texts dtmfRxTexts = {"Failed to start Dtmf Receiver, Could not allocate DSP resources",
                           "Failed to start Dtmf Receiver, Could not connect DSP resource",
                           "Failed to stop Dtmf Receive, could not disconnect DSP resource",
                           "Failed to stop Dtmf Receive, could not deallocate DSP resource"};
const Texts alertTexts = {"Failed to start DualToneAlertSigGen, Could not allocate DSP resources",
                          "Failed to start DualToneAlertSigGen, Could not connect DSP resource",
                          "Failed to stop DualToneAlertSigGen, could not disconnect DSP resource",
                          "Failed to stop DualToneAlertSigGen, could not deallocate DSP resource"};
const Texts congestionTexts = {"Failed to start Congestion Tone Det, Could not allocate DSP resources",
                               "Failed to start Congestion Tone Det, Could not connect DSP resource",
                               "Failed to stop Congestion Tone Det, could not disconnect DSP resource",
                               "Failed to stop Congestion Tone Det, could not deallocate DSP resource"};
const Texts dualToneTexts = {"Failed to start Dual Tone Det, Could not allocate DSP resources",
                             "Failed to start Dual Tone Det, Could not connect DSP resource",
                             "Failed to stop dual Tone Rec, could not disconnect DSP resource",
                             "Failed to stop Dual Tone Rec, could not deallocate DSP resource"};

const crDspAttenuationEnum dialToneSensitivity = crDspAttenuationEnum(9);
const crDspToneEnum alertSignalTone = crDspToneEnum(29);
const crDspAttenuationEnum alertSignalAttenuation = crDspAttenuationEnum(20);
const crDspAttenuationEnum congestionHighLevel = crDspAttenuationEnum(9);
const unsigned short dtmfTxAllocError = 20203;

unsigned switchingProcess() { return cracs__hooks().switchingProcess(); }

}  // namespace

MyAceResourcesC::MyAceResourcesC(SmPortReferenceC const& port, unsigned int bChannel, unsigned short aceId)
    : myPortRef(port), myBChannel(bChannel), myAceId(aceId)
{
}

void MyAceResourcesC::note(char const* text) const { cracs__aceNote(myAceId, text); }

void MyAceResourcesC::error(char const* text) const { cracs__aceError(myAceId, text); }

bool MyAceResourcesC::allocate(CrDspResourceIdC& handle, AllocT const& allocateIt, char const* text)
{
    if (allocateIt(handle)) return true;
    error(text);
    return false;
}

bool MyAceResourcesC::connect(CrDspResourceIdC& handle, AllocT const& allocateIt, UseT const& connectIt,
                              TextsS const& texts)
{
    if (handle.isValid()) return true;
    if (!allocate(handle, allocateIt, texts.alloc)) return false;
    if (connectIt(handle)) return true;
    error(texts.connect);
    crdsp__interface().deallocResource(handle);
    return false;
}

void MyAceResourcesC::release(CrDspResourceIdC& handle, char const* text)
{
    if (!crdsp__interface().deallocResource(handle)) error(text);
}

void MyAceResourcesC::disconnect(CrDspResourceIdC& handle, UseT const& disconnectIt, TextsS const& texts)
{
    if (!handle.isValid()) return;
    if (!disconnectIt(handle)) error(texts.disconnect);
    release(handle, texts.dealloc);
}

bool MyAceResourcesC::connectDialToneDetector(CrConTimeSlotC const& ts, unsigned short param, unsigned int ownerProcess)
{
    // A held detector is connected again with the new settings.
    if (!myDialToneDetector.isValid() &&
        !allocate(myDialToneDetector, [](CrDspResourceIdC& id) { return crdsp__interface().allocDialToneDet(id); },
                  dialToneTexts.alloc))
        return false;
    if (crdsp__interface().connectDialToneDet(myDialToneDetector, ts, dialToneSensitivity, param, ownerProcess, myPortRef, 0))
        return true;
    error(dialToneTexts.connect);
    if (!crdsp__interface().deallocResource(myDialToneDetector)) error(dialToneTexts.dealloc);
    return false;
}

void MyAceResourcesC::disconnectDialToneDetector()
{
    disconnect(myDialToneDetector, [](CrDspResourceIdC const& id) { return crdsp__interface().disconnectDialToneDet(id); },
               dialToneTexts);
}

bool MyAceResourcesC::allocDtmfTransmitter()
{
    if (myDtmfTransmitter.isValid()) return true;
    if (crdsp__interface().allocToneGen(myDtmfTransmitter)) return true;
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, dtmfTxAllocError, 0, 0, 0, 0, ArNodeIdC());
    error(dtmfTxTexts.alloc);
    return false;
}

bool MyAceResourcesC::txDtmfSign(CrConTimeSlotC const& ts, crDspToneEnum tone, crDspAttenuationEnum attenuation)
{
    if (!myDtmfTransmitter.isValid()) return false;
    if (crdsp__interface().connectToneGen(myDtmfTransmitter, ts, tone, attenuation)) return true;
    error(dtmfTxTexts.connect);
    return false;
}

void MyAceResourcesC::disconnectDtmfTransmitter()
{
    if (myDtmfTransmitter.isValid() && !crdsp__interface().disconnectToneGen(myDtmfTransmitter)) error(dtmfTxTexts.disconnect);
}

void MyAceResourcesC::deallocDtmfTransmitter()
{
    disconnectDtmfTransmitter();
    if (myDtmfTransmitter.isValid()) release(myDtmfTransmitter, dtmfTxTexts.dealloc);
}

bool MyAceResourcesC::allocateDtmfReceiver(bool robust)
{
    if (myDtmfReceiver.isValid()) return true;
    return allocate(
        myDtmfReceiver,
        [robust](CrDspResourceIdC& id) { return robust ? crdsp__interface().allocRobustToneDet(id) : crdsp__interface().allocToneDet(id); },
        dtmfRxTexts.alloc);
}

bool MyAceResourcesC::connectDtmfReceiver(CrConTimeSlotC const& ts, bool robust, bool detectionFlag,
                                          SmPortReferenceC const& originPort, unsigned int originChannel)
{
    const bool origin = !originPort.isUndef();
    const unsigned port = origin ? static_cast<unsigned short>(originPort) : static_cast<unsigned short>(myPortRef);
    const unsigned channel = origin ? originChannel : myBChannel;
    if (myDtmfReceiverConnected) return true;
    if (!allocateDtmfReceiver(robust)) return false;
    if (!crdsp__interface().connectToneDet(myDtmfReceiver, ts, switchingProcess(), port, channel, detectionFlag)) {
        error(dtmfRxTexts.connect);
        crdsp__interface().deallocResource(myDtmfReceiver);
        return false;
    }
    myDtmfReceiverConnected = true;
    return true;
}

void MyAceResourcesC::disconnectDtmfReceiver()
{
    disconnect(myDtmfReceiver, [](CrDspResourceIdC const& id) { return crdsp__interface().disconnectToneDet(id); }, dtmfRxTexts);
    myDtmfReceiverConnected = false;
}

void MyAceResourcesC::deallocateDtmfReceiver()
{
    if (myDtmfReceiverConnected) disconnectDtmfReceiver();
    if (myDtmfReceiver.isValid()) release(myDtmfReceiver, dtmfRxTexts.dealloc);
}

bool MyAceResourcesC::connectDualToneAlertSigGen(CrConTimeSlotC const& ts)
{
    return connect(
        myDualToneAlertSigGen, [](CrDspResourceIdC& id) { return crdsp__interface().allocToneGen(id); },
        [&ts](CrDspResourceIdC const& id) {
            return crdsp__interface().connectToneGen(id, ts, alertSignalTone, alertSignalAttenuation);
        },
        alertTexts);
}

void MyAceResourcesC::disconnectDualToneAlertSigGen()
{
    disconnect(myDualToneAlertSigGen, [](CrDspResourceIdC const& id) { return crdsp__interface().disconnectToneGen(id); },
               alertTexts);
}

bool MyAceResourcesC::connectCongestionToneDetector(CrConTimeSlotC const& ts, bool busyTone, bool highLevel)
{
    if (myCongestionToneDetector.isValid()) {
        error("Already connected Congestion Tone Det");
        return true;
    }
    return connect(
        myCongestionToneDetector, [](CrDspResourceIdC& id) { return crdsp__interface().allocCongestionToneDetector(id); },
        [&](CrDspResourceIdC const& id) {
            note(highLevel ? " Connect Congestion Tone Det with high level"
                           : " Connect Congestion Tone Det with low level");
            if (busyTone) note(" Connect Busy Tone Det");
            return crdsp__interface().connectCongestionToneDetector(id, ts, busyTone,
                                                       highLevel ? congestionHighLevel : crDspAttenuationEnum(0),
                                                       switchingProcess(), myPortRef, myBChannel);
        },
        congestionTexts);
}

void MyAceResourcesC::disconnectCongestionToneDetector()
{
    note("Disconnect Congestion Tone Det");
    disconnect(myCongestionToneDetector,
               [](CrDspResourceIdC const& id) { return crdsp__interface().disconnectCongestionToneDetector(id); }, congestionTexts);
}

bool MyAceResourcesC::connectDualToneReceiver(CrConTimeSlotC const& ts, unsigned int ownerProcess)
{
    note("Connect Dual Tone Rec");
    if (myDualToneReceiver.isValid()) {
        error("Already connected Dual Tone Det");
        return true;
    }
    return connect(
        myDualToneReceiver, [](CrDspResourceIdC& id) { return crdsp__interface().allocDualToneDetector(id); },
        [&](CrDspResourceIdC const& id) {
            return crdsp__interface().connectDualToneDetector(id, ts, true, false, ownerProcess, myPortRef, myBChannel);
        },
        dualToneTexts);
}

void MyAceResourcesC::disconnectDualToneReceiver()
{
    note("Disconnect Dual Tone Rec");
    disconnect(myDualToneReceiver, [](CrDspResourceIdC const& id) { return crdsp__interface().disconnectDualToneDetector(id); },
               dualToneTexts);
}
