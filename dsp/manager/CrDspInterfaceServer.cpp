// The DSP interface requests (0x471B): each one a waiting caller of this
// program sent is served once and answered once (0x471C); any other is
// dropped with a ramlog line. And the CPU test.

#include "CrDspManProcC.h"

#include "CrDspActions.h"
#include "CrDspTrace.h"
#include "CrDspWaitingCallers.h"
#include "DspInterfaceRecords.h"

#include "OsLibDeviceSynchFacadeC.h"

void CrDspManProcC::handleInterfaceSignals(SigRec* sig)
{
    auto* request = record<DspInterfaceRequestRec>(sig);
    if (request == nullptr) return;
    const unsigned from = OsLibDeviceSynchFacadeC::sender(&sig);
    CrDspWaitingCallersC::ServingC serving(request->requestNumber, from);
    if (!serving.callerWaits()) {
        // Its addresses are not ours to use: another program's, or those
        // of a caller that gave up.
        OsLibDeviceSynchFacadeC::ramlogPrintf(
            "crDspManProc: 0x471B action %u number %u from 0x%08X has no waiting caller, dropped\n",
            static_cast<unsigned>(request->action), request->requestNumber, from);
        return;
    }
    auto* answer = static_cast<DspInterfaceReplyRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspInterfaceReplyRec), DspInterfaceReplySig));
    if (answer == nullptr) return;
    const CrDspActionHandler handler = crDspActionHandler(request->action);
    const bool done = handler != nullptr && handler(*this, *request, *answer);
    answer->result = done ? 0 : 1;
    answer->requestNumber = request->requestNumber;
    answer->resourceId = request->resourceId;
    serving.served(answer->result);
    OsLibDeviceSynchFacadeC::send(&answer, from);
}

bool CrDspManProcC::dspCpuTest(unsigned char dspIndex)
{
    if (crDspTracing()) DISPLAY("DSP Run Test, inDspId - %d", dspIndex);
    CrDspDataC* dsp = dspAt(dspIndex, DspInterfaceRequestSig);
    if (dsp == nullptr) return false;
    DspCommandRec* command = dsp->newCommand(dspIndex);
    if (command == nullptr) return false;
    command->wordCount = 1;
    command->header = 0x07F0;  // opcode 1 on channel 63
    if (crDspTracing())
        DISPLAY("DSP Run Test, inDspId -  %d  dspDataPtr: %p dspPtr: %p\n", dspIndex, static_cast<void*>(dsp),
                reinterpret_cast<void*>(dsp->getDspPtr()));
    auto* sig = reinterpret_cast<SigRec*>(command);
    return dsp->sendDspSignal(sig);
}
