// Single DTMF signs of a DSP tone generator of the endpoint: toward the
// connection (into the write slot, the port's voice taken out of it) or
// toward the port (into the endpoint's H2M slot). The connection paths
// start and stop them; the digit job goes through the write path.

#include "CrAceC.h"

#include "CrAceHooks.h"
#include "CrAcsTrace.h"
#include "MyAceResourcesC.h"

#include "CrDspInterfaceC.h"
#include "HdCmpSwitchingDeviceSynchFacadeC.h"

namespace {

const crDspAttenuationEnum signLevel = crDspAttenuationEnum(4);

// Outcome, trace, switching error and rollback of a sign that failed.
struct SignFailureS {
    CrConDtmfEnum outcome;
    char const* text;
    CrConErrorC::SwitchingError error;
    bool rollback;
};

const SignFailureS generatorHeld{CrConDtmfEnum(1),
                                 "Could not start DTMF sign, because DTMF Transmitter already allocated",
                                 CrConErrorC::WrongState, true};
const SignFailureS noGenerator{CrConDtmfEnum(2), "Could not start DTMF sign, couldn't allocate DTMF transmitter",
                               CrConErrorC::NoToneGenerator, true};
const SignFailureS notConnected{CrConDtmfEnum(1), "Could not start DTMF sign, couldn't connect DSP tone",
                                CrConErrorC::InternalError, false};
const SignFailureS nothingToStop{CrConDtmfEnum(1), "Could not stop DTMF sign, couldn't find DSP resource",
                                 CrConErrorC::InternalError, true};

bool signFailed(unsigned short objId, CrConErrorC& result, CrConDtmfEnum& outcome, SignFailureS const& failure)
{
    outcome = failure.outcome;
    cracs__aceError(objId, failure.text);
    result.setError(failure.error);
    if (!failure.rollback) result.setRollback(false);
    return false;
}

}  // namespace

bool CrAceC::startDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone)
{
    CrConConnPathC* path = myResourcesP != nullptr ? myResourcesP->myWritePath : nullptr;
    return path != nullptr && crace__hooks().startDtmfSign(path, result, outcome, tone, this);
}

bool CrAceC::stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    CrConConnPathC* path = myResourcesP != nullptr ? myResourcesP->myWritePath : nullptr;
    return path != nullptr && crace__hooks().stopDtmfSign(path, result, outcome, this);
}

bool CrAceC::startDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone)
{
    aceRecord(40, tone);
    outcome = CrConDtmfEnum(0);
    if (myDtmfSignToneGen.isValid()) return signFailed(id(), result, outcome, generatorHeld);
    // A sign that does not sound gives the port's voice back to the connection.
    const bool taken = myResourcesP->myWriteAccessId != 0;
    if (taken) crace__hooks().removeAceWriteAccess(myResourcesP->myWritePath, this);
    auto giveBack = [&]() {
        if (taken) crace__hooks().restoreAceWriteAccess(myResourcesP->myWritePath, this);
        return false;
    };
    CrDspInterfaceC* dsp = CrDspInterfaceC::getInstance();
    if (!myResourcesP->myWriteTs.isDefined() || !dsp->allocToneGen(myDtmfSignToneGen))
        return signFailed(id(), result, outcome, noGenerator) || giveBack();
    if (myResourcesP->mySwitchingDevice != 0 && !unswitchOneWay(true)) {
        result.setRollback(false);
        return giveBack();
    }
    if (!dsp->connectToneGen(myDtmfSignToneGen, myResourcesP->myWriteTs, tone, signLevel))
        return signFailed(id(), result, outcome, notConnected) || giveBack();
    myDtmfToTransmitActive = true;
    myResourcesP->myTxSideTaken = true;
    outcome = CrConDtmfDone;
    return true;
}

bool CrAceC::stopDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    aceRecord(41);
    outcome = CrConDtmfEnum(0);
    if (!myDtmfSignToneGen.isValid()) return signFailed(id(), result, outcome, nothingToStop);
    CrDspInterfaceC* dsp = CrDspInterfaceC::getInstance();
    if (!dsp->disconnectToneGen(myDtmfSignToneGen))
        return signFailed(id(), result, outcome,
                          {CrConDtmfEnum(1), "Could not stop DTMF sign, couldn't stop DSP resource",
                           CrConErrorC::InternalError, true});
    if (!dsp->deallocResource(myDtmfSignToneGen))
        return signFailed(id(), result, outcome,
                          {CrConDtmfEnum(1), "Could not stop DTMF sign, couldn't deallocate DSP resource",
                           CrConErrorC::InternalError, false});
    myDtmfToTransmitActive = false;
    myResourcesP->myTxSideTaken = false;
    if (myResourcesP->myWriteAccessId != 0) crace__hooks().restoreAceWriteAccess(myResourcesP->myWritePath, this);
    outcome = CrConDtmfDone;
    return true;
}

bool CrAceC::startDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone)
{
    aceRecord(44, tone);
    if (myDtmfSignToneGen.isValid()) return signFailed(id(), result, outcome, generatorHeld);
    // A sign that does not sound gives the connection back to the port.
    const bool taken = myResourcesP->myReadAccessId != 0;
    if (taken) crace__hooks().removeAceReadAccess(myResourcesP->myReadPath, this);
    auto giveBack = [&]() {
        if (taken) crace__hooks().restoreAceReadAccess(myResourcesP->myReadPath, this);
        return false;
    };
    const CrConTimeSlotC target(myH2MHw, myH2MTs);
    CrDspInterfaceC* dsp = CrDspInterfaceC::getInstance();
    if (!dsp->allocToneGen(myDtmfSignToneGen)) return signFailed(id(), result, outcome, noGenerator) || giveBack();
    if (!dsp->connectToneGen(myDtmfSignToneGen, target, tone, signLevel))
        return signFailed(id(), result, outcome, notConnected) || giveBack();
    myDtmfToReceiveActive = true;
    myResourcesP->myRxSideTaken = true;
    outcome = CrConDtmfDone;
    return true;
}

bool CrAceC::stopDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    aceRecord(41);
    if (!myDtmfSignToneGen.isValid()) return signFailed(id(), result, outcome, nothingToStop);
    CrDspInterfaceC* dsp = CrDspInterfaceC::getInstance();
    if (!dsp->disconnectToneGen(myDtmfSignToneGen))
        return signFailed(id(), result, outcome,
                          {CrConDtmfEnum(1), "Could not stop DTMF sign, couldn't disconnect DSP tone",
                           CrConErrorC::InternalError, false});
    if (!dsp->deallocResource(myDtmfSignToneGen))
        return signFailed(id(), result, outcome,
                          {CrConDtmfEnum(2), "Could not stop DTMF sign, couldn't deallocate DTMF transmitter",
                           CrConErrorC::NoToneGenerator, true});
    myDtmfToReceiveActive = false;
    giveBackRxSide();
    outcome = CrConDtmfDone;
    return true;
}
