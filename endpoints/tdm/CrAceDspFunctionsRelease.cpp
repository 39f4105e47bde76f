// What a destroyed endpoint's DTMF and in-band functions give back: every
// function still running is stopped, the signs and the digit job end, the
// DTMF-sign generator goes back to its DSP.

#include "CrAceC.h"

#include "CrAceDtmfJobC.h"
#include "MyAceResourcesC.h"

#include "CrDspInterfaceC.h"

void CrAceC::stopRunningDspFunctions()
{
    CrConErrorC scratch;
    MyAceResourcesC& resources = *myResourcesP;
    if (resources.myDtmfReceiver.isValid()) CrAceC::stopDtmfReceiver(scratch);
    resources.deallocDtmfTransmitter();
    if (resources.myDialToneDetector.isValid()) CrAceC::stopDialToneDetector();
    if (resources.myDualToneAlertSigGen.isValid()) CrAceC::stopDualToneAlertSigGen(scratch);
    if (resources.myFskDemodulator.isValid()) CrAceC::stopFskDemodulator(scratch);
    if (resources.myFskModulator.isValid()) CrAceC::stopFskModulator(scratch);
    if (resources.myCongestionToneDetector.isValid()) CrAceC::stopCongestionToneDetector(scratch);
    if (resources.myDualToneReceiver.isValid()) CrAceC::stopDualToneReceiver(scratch);
    if (resources.myAnalogModem.isValid()) CrAceC::stopAnalogModem(scratch);
}

void CrAceC::stopDtmfSignsAndJob()
{
    CrConErrorC scratch;
    CrConDtmfEnum outcome = CrConDtmfEnum(0);
    dtmfKillJob();
    if (myDtmfToReceiveActive) CrAceC::stopDtmfSignToRx(scratch, outcome);
    if (myDtmfToTransmitActive) CrAceC::stopDtmfSignToTx(scratch, outcome);
}

void CrAceC::releaseDtmfSignResources()
{
    if (myDtmfSignToneGen.isValid()) CrDspInterfaceC::getInstance()->deallocResource(myDtmfSignToneGen);
    if (myDtmfJobP == nullptr) return;
    myDtmfJobP->killJob();
    delete myDtmfJobP;
    myDtmfJobP = nullptr;
}
