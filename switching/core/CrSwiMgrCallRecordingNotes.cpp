// The wave player's call-recording states and errors, turned into 0x6C48
// and 0x6C4F for the process that asked for the recording. A satellite
// sends them to the master, which relays them to that process.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrSwiSwiObjC.h"
#include "SwitchRecords.h"

#include "CrAceC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "CrWplSignals.h"
#include "HeapStr.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string formatted(char const* format, unsigned value)
{
    char line[64];
    snprintf(line, sizeof line, format, value);
    return line;
}

struct RecorderStateS {
    unsigned sent;
    char const* note;
};

// Recorder states by wave-player state; the last row for any other.
const RecorderStateS recorderStates[] = {
    {0, "Call Recording State Undef\r\n"},      {1, "Call Recorder State Ready\r\n"},
    {3, "Call Recorder State Recording\r\n"},   {4, "Call Recorder State File Ready\r\n"},
    {5, "Call Recorder State Stop\r\n"},        {0, "Call Recorder State Unknown\r\n"},
};
const unsigned unknownState = 5;

struct RecordingErrorS {
    unsigned error;
    char const* text;
};

// Switching errors by wave-player error; the last row for any other.
const RecordingErrorS recordingErrors[] = {
    {46, "Call Recording error undefined Error"}, {55, "Call Recording error file open"},
    {56, "Call Recording error file close"},      {57, "Call Recording error write data"},
    {58, "Call Recording error file removing"},   {46, nullptr},
};
const unsigned recordingUnknownError = 5;

}  // namespace

bool CrSwiMgrC::sendRecordingNotification(CrConErrorC& result, SigRec*& sig, unsigned origin,
                                          SmPortReferenceC const& portRef, unsigned short channel) const
{
    if (mySatellite) {
        if (sendSigToRemoteNode(result, sig, ArNodeIdC(0))) return true;
        crswi__mgrText("Call Recording: failed to send event to master");
        result.setPortRefChannel1(portRef, channel);
        return false;
    }
    OsLibDeviceSynchFacadeC::send(&sig, origin);
    return true;
}

bool CrSwiMgrC::handleAceCallRecordingStateNotification(CrConErrorC& result, unsigned state,
                                                        SmPortReferenceC const& portRef, unsigned short channel,
                                                        ArNodeIdC const& node, unsigned short fileIndex,
                                                        unsigned origin, char const* fileName)
{
    crswi__mgrNote("%s", "Handle Call Recording State Notfication from HdWplAsynchObserverC");
    if (tracingEnabled()) {
        char process[128] = "";
        OsLibDeviceSynchFacadeC::getProcessIdName(origin, process);
        const std::string lines =
            formatted("WavePlayerState: %03u\r\n", state) +
            formatted("         pRef           : %03u\r\n", unsigned(static_cast<unsigned short>(portRef))) +
            formatted("         channel        : %u\r\n", channel) +
            formatted("         node           : %u\r\n", unsigned(static_cast<unsigned short>(node))) +
            formatted("         file index     : %03u\r\n", fileIndex) + "         origin proc    : " + process +
            "\r\n" + "         file name      : " + (fileName[0] != '\0' ? fileName : "not available\r");
        crswi__mgrNote("%s", lines.c_str());
    }
    RecorderStateS const& mapped = recorderStates[state < unknownState ? state : unknownState];
    crswi__mgrNote("%s", mapped.note);
    // Nobody to tell: the recording was not asked for by a process.
    if (origin == 0) return true;
    const size_t length = strlen(fileName);
    auto* sig = static_cast<SwitchCallRecorderStateRec*>(OsLibDeviceSynchFacadeC::allocSigClear(
        static_cast<unsigned>(length + switchCallRecorderStateFixedSize), SwitchCallRecorderStateSig));
    if (sig == nullptr) return false;
    sig->state = mapped.sent;
    sig->portRef = static_cast<unsigned short>(portRef);
    sig->channel = channel;
    sig->node = static_cast<unsigned short>(node);
    sig->destination = origin;
    sig->fileIndex = fileIndex;
    memcpy(sig->fileName, fileName, length + 1);
    auto* signal = reinterpret_cast<SigRec*>(sig);
    return sendRecordingNotification(result, signal, origin, portRef, channel);
}

bool CrSwiMgrC::handleAceCallRecordingErrorNotification(CrConErrorC& result, unsigned error,
                                                        SmPortReferenceC const& portRef, unsigned short channel,
                                                        unsigned origin)
{
    crswi__mgrNote("%s", "Handle Call Recording Error Notfication from HdWplAsynchObserverC");
    const PortS port{portRef, channel};
    CrConErrorC lookup;
    CrSwiSwiObjC* object = nullptr;
    if (crswi__findObject(lookup, port, object, "Call Recording error update aborted, switch object not found, pRef:%03u,") &&
        object->getLocal()) {
        CrAceC* ace = object->getAcePtr();
        if (ace == nullptr)
            crswi__mgrText("Call Recording error update aborted, ACE not found, pRef:%03u,%03u",
                           unsigned(static_cast<unsigned short>(portRef)), unsigned(channel));
        else if (!ace->stopRecording(lookup))
            crswi__mgrText("Call Recording error update, stop aborted");
    }
    RecordingErrorS const& mapped = recordingErrors[error < recordingUnknownError ? error : recordingUnknownError];
    if (mapped.text != nullptr) crswi__mgrText("%s", mapped.text);
    if (origin == 0) return true;
    auto* sig = static_cast<SwitchCallRecordingErrorRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchCallRecordingErrorRec), SwitchCallRecordingErrorSig));
    if (sig == nullptr) return false;
    CrConErrorC report;
    report.setRequest(CrConErrorC::CallRecorder);
    report.setError(CrConErrorC::SwitchingError(mapped.error));
    CrConErrorC::setConErrorReply(sig->result, report);
    sig->portRef = static_cast<unsigned short>(portRef);
    sig->channel = channel;
    sig->destination = origin;
    auto* signal = reinterpret_cast<SigRec*>(sig);
    return sendRecordingNotification(result, signal, origin, portRef, channel);
}
