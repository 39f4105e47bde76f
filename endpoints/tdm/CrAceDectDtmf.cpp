// DTMF of a DECT endpoint: signs played by a DSP tone generator towards the
// handset (into an H8M slot the handset hears instead of the connection) or
// towards the network (into the slot the handset sent into, while the
// handset's own sending is cut). It has no DTMF receiver.

#include "CrAceDectC.h"

#include "CrAceDectDrvC.h"
#include "CrAceHooks.h"
#include "CrAcsTrace.h"
#include "CrDspInterfaceC.h"
#include "MyAceResourcesC.h"

namespace {

const crDspAttenuationEnum signAttenuation = crDspAttenuationEnum(4);
const unsigned short receiverRefused = 20194;
const CrConDtmfEnum CrConDtmfFailed = CrConDtmfEnum(1);

}  // namespace

void CrAceDectC::dtmfFailed(CrConErrorC& result, CrConDtmfEnum& outcome, char const* text,
                            CrConErrorC::SwitchingError error) const
{
    aceError(text);
    result.setError(error);
    outcome = CrConDtmfFailed;
    result.setTermType(TerminalDect);
}

bool CrAceDectC::refuseSecondSign(CrConErrorC& result, CrConDtmfEnum& outcome) const
{
    if (!myDtmfSignToneGen.isValid()) return false;
    dtmfFailed(result, outcome, "Could not start DTMF sign for DECT, because DTMF Transmitter already allocated",
               CrConErrorC::InternalError);
    return true;
}

bool CrAceDectC::takeSignGenerator(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    if (crdsp__interface().allocToneGen(myDtmfSignToneGen)) return true;
    dtmfFailed(result, outcome, "Could not start DTMF sign for DECT, not DSP tone generator available",
               CrConErrorC::NoToneGenerator);
    return false;
}

void CrAceDectC::giveSendingBack()
{
    CrConErrorC scratch;
    if (mySavedPcmSendTs.isDefined()) myDriver->setTxTimeslot(scratch, mySavedPcmSendTs);
    mySavedPcmSendTs.setUndefined();
}

bool CrAceDectC::startDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone)
{
    aceRecord(44, tone);
    outcome = CrConDtmfEnum(0);
    // A sign already playing keeps the slot it saved; cutting the sending
    // again would lose it.
    if (refuseSecondSign(result, outcome)) return false;
    mySavedPcmSendTs = myDriver->getPcmWriteTimeslot();
    myDriver->resetTxTimeslot(result);
    if (!takeSignGenerator(result, outcome)) {
        giveSendingBack();
        return false;
    }
    if (!crdsp__interface().connectToneGen(myDtmfSignToneGen, mySavedPcmSendTs, tone, signAttenuation)) {
        dtmfFailed(result, outcome, "Could not start DTMF sign for DECT, could not connect DSP resource",
                   CrConErrorC::InternalError);
        result.setRollback(false);
        crdsp__interface().deallocResource(myDtmfSignToneGen);
        giveSendingBack();
        return false;
    }
    myDtmfToTransmitActive = true;
    myResourcesP->myTxSideTaken = true;
    outcome = CrConDtmfDone;
    return true;
}

bool CrAceDectC::releaseSignGenerator(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    if (!myDtmfSignToneGen.isValid()) return true;
    if (!crdsp__interface().disconnectToneGen(myDtmfSignToneGen)) {
        dtmfFailed(result, outcome, "Could not stop DTMF sign for DECT, could not disconnect DSP resource",
                   CrConErrorC::InternalError);
        return false;
    }
    if (!crdsp__interface().deallocResource(myDtmfSignToneGen)) {
        dtmfFailed(result, outcome, "Could not stop DTMF sign for DECT, could not deallocate DSP resource",
                   CrConErrorC::InternalError);
        result.setRollback(false);
        return false;
    }
    return true;
}

bool CrAceDectC::stopDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    outcome = CrConDtmfEnum(0);
    aceRecord(41);
    if (!releaseSignGenerator(result, outcome)) return false;
    myResourcesP->myTxSideTaken = false;
    if (!mySavedPcmSendTs.isDefined() || !myDriver->setTxTimeslot(result, mySavedPcmSendTs)) {
        dtmfFailed(result, outcome, "Could not stop DTMF sign for DECT, no Dtmf timeslot active",
                   CrConErrorC::InternalError);
        result.setRollback(false);
        mySavedPcmSendTs.setUndefined();
        return false;
    }
    myDtmfToTransmitActive = false;
    mySavedPcmSendTs.setUndefined();
    outcome = CrConDtmfDone;
    return true;
}

bool CrAceDectC::startDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone)
{
    aceRecord(44, tone);
    outcome = CrConDtmfEnum(0);
    // Refused before the handset loses what it hears.
    if (refuseSecondSign(result, outcome)) return false;
    const bool withdrawn = myResourcesP->myReadAccessId != 0;
    if (withdrawn) crace__hooks().removeAceReadAccess(myResourcesP->myReadPath, this);
    auto giveHearingBack = [&] {
        if (withdrawn) crace__hooks().restoreAceReadAccess(myResourcesP->myReadPath, this);
    };
    if (!takeSignGenerator(result, outcome)) {
        giveHearingBack();
        return false;
    }
    char const* failure = nullptr;
    if (!myDtmfReceiveTs.isDefined() && !crace__hooks().h8mAllocate(result, myDtmfReceiveTs)) {
        myDtmfReceiveTs.setUndefined();
        failure = "Could not start DTMF sign for DECT, could not allocate timeslot for adpcm conversion";
    } else if (!myDriver->setRxTimeslot(result, myDtmfReceiveTs)) {
        failure = "Failed to connect tone, could not set timeslot for tone";
    } else if (!crdsp__interface().connectToneGen(myDtmfSignToneGen, myDtmfReceiveTs, tone, signAttenuation)) {
        failure = "Could not start DTMF sign for DECT, could not connect DSP resource";
        result.setError(CrConErrorC::InternalError);
    }
    if (failure != nullptr) {
        aceError(failure);
        outcome = CrConDtmfFailed;
        result.setTermType(TerminalDect);
        result.setRollback(false);
        crdsp__interface().deallocResource(myDtmfSignToneGen);
        // The slot would otherwise stay taken with no sign to stop.
        if (myDtmfReceiveTs.isDefined()) {
            crace__hooks().h8mFree(myDtmfReceiveTs);
            myDtmfReceiveTs.setUndefined();
        }
        giveHearingBack();
        return false;
    }
    myDtmfToReceiveActive = true;
    myResourcesP->myRxSideTaken = true;
    outcome = CrConDtmfDone;
    return true;
}

bool CrAceDectC::stopDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    outcome = CrConDtmfEnum(0);
    aceRecord(41);
    if (!releaseSignGenerator(result, outcome)) return false;
    if (myDtmfReceiveTs.isDefined()) {
        crace__hooks().h8mFree(myDtmfReceiveTs);
        myDtmfReceiveTs.setUndefined();
    }
    myDtmfToReceiveActive = false;
    giveBackRxSide();
    outcome = CrConDtmfDone;
    return true;
}

bool CrAceDectC::startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const&, unsigned, ArSigSwitchProcessIdEnu,
                                   SmPortReferenceC const&, unsigned, bool, bool, bool)
{
    aceRecord(52);
    cracs__report('E', receiverRefused, 0, 0, 0);
    aceError("Cannot start DTMF receiver for this terminal");
    result.setError(CrConErrorC::WrongState);
    return false;
}

bool CrAceDectC::stopDtmfReceiver(CrConErrorC& result)
{
    aceRecord(53);
    cracs__report('E', receiverRefused, 0, 0, 0);
    aceError("Cannot stop DTMF receiver for this terminal");
    result.setError(CrConErrorC::WrongState);
    return false;
}

void CrAceDectC::treatDecodedDtmfSign(DspToneDecodedRec*)
{
    aceRecord(54, 63);
    cracs__report('E', receiverRefused, 0, 0, 0);
    aceError("Cannot treatDecodedDtmfSign for this terminal");
}
