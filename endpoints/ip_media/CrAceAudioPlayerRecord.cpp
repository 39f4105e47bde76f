// Recording a slot into a WAV file: the wave player opens the file, a DSP
// wave-file recorder takes the slot of the connection, of highway 0, or one
// given or taken for a load test.

#include "CrAceAudioPlayerC.h"

#include "AudioPlayerRecords.h"
#include "CrAceHooks.h"
#include "CrWplAsynchFacadeC.h"
#include "CrWplSignals.h"
#include "MyAceResourcesC.h"

#include "CrDspInterfaceC.h"
#include "OsLibDeviceSynchFacadeC.h"

bool CrAceAudioPlayerC::audioPlayerRecord(CrConErrorC& result, AudioPlayerRecordFileReqRec* request)
{
    if (myActivity == Playing) return refuse(result, "Failed to start Audio File Recorder, it is still playing");
    const unsigned mode = request->recordMode;
    const bool withoutConnection = mode == ArRecordHighwayZero || mode == ArRecordGivenSlot;
    if (connState() == 0 && !withoutConnection)
        return refuse(result, "Failed to start Audio File Recorder, no connection");
    if (myActivity == Recording) return refuse(result, "Failed to start Audio File Recorder, it is already recording");
    const unsigned codec = request->codec;
    if (codec == 0) {
        aceError(" Could not connect audio recorder: Codec unspecified");
        return refuse(result, nullptr);
    }
    if (myCodecList == CrConCodecListG729 && codec != codecG729)
        return refuse(result, " Could not connect audio recorder: Codec doesn't match G.729 only resource");
    myActivity = Idle;
    myOrigin = request->origin;
    myRequester = OsLibDeviceSynchFacadeC::sender(&request);
    const SmPortReferenceC portRef(request->portRef);
    const unsigned short channel = static_cast<unsigned short>(unsigned(request->channel));
    CrWplAsynchFacadeC::sendRecord(portRef, channel, codec, request->nameLength, request->name);

    CrDspInterfaceC* dsp = CrDspInterfaceC::getInstance();
    CrDspResourceIdC& recorder = myRecorderData.recorder;
    if (!recorder.isValid() && !dsp->allocWaveFileRecorder(recorder, request->codecList)) {
        sendStopToWavePlayer();
        return refuse(result, "Failed to start Wave File Recorder, could not allocate DSP resource");
    }
    MyAceResourcesC& res = *myResourcesP;
    CrConTimeSlotC slot = res.myReadTs;
    if (mode == ArRecordHighwayZero) slot = CrConTimeSlotC(0, 0);
    if (mode == ArRecordGivenSlot) {
        slot = request->slot;
        if (!slot.isDefined()) {
            if (crace__hooks().h8mAllocate(result, res.myOwnReadTs))
                slot = res.myOwnReadTs;
            else
                aceError("Failed to allocate timeslot for audio player load test");
        }
    }
    char const* failure = nullptr;
    if (!slot.isDefined())
        failure = "Failed to start Wave File Recorder, read timeslot is undefined";
    else if (!dsp->connectWaveFileRecorder(recorder, slot, portRef, channel, codec))
        failure = "Failed to start Wave File Recorder, could not connect DSP resource";
    if (failure == nullptr) {
        myActivity = Recording;
        return true;
    }
    sendStopToWavePlayer();
    if (!dsp->deallocResource(recorder)) aceError("in Ace AudioPlayer Record, could not dealoc DSP resource");
    freeSpareSlot(res.myOwnReadTs, slot);
    return refuse(result, failure);
}

void CrAceAudioPlayerC::stopRecorder()
{
    if (myRecorderData.recorder.isValid())
        CrDspInterfaceC::getInstance()->disconnectAndDeallocWaveFileRecorder(myRecorderData.recorder);
    else
        sendStopToWavePlayer();
    CrConTimeSlotC none;
    freeSpareSlot(myResourcesP->myOwnReadTs, none);
    myActivity = Idle;
}

bool CrAceAudioPlayerC::audioPlayerStopRecord(CrConErrorC&, AudioPlayerStopRecordRec*)
{
    if (myActivity == Recording) stopRecorder();
    myActivity = Idle;
    return true;
}

bool CrAceAudioPlayerC::wavePlayerRecorded(CrConErrorC&, WavePlayerRecordedRec* report)
{
    aceError("Failed to record");
    if (myRequester == 0) return true;
    // The end tells why the file could not be written.
    sendEnd(AudioPlayerRecordEndSig, *report, report->value);
    sendStopToWavePlayer();
    if (myRecorderData.recorder.isValid())
        CrDspInterfaceC::getInstance()->disconnectAndDeallocWaveFileRecorder(myRecorderData.recorder);
    CrConTimeSlotC none;
    freeSpareSlot(myResourcesP->myOwnReadTs, none);
    myActivity = Idle;
    return true;
}
