// Call recording: what the endpoint receives and what it sends are mixed by
// a DSP audio mixer into an H8M slot of their own, a DSP call recorder
// takes that slot, and the wave player writes the file.

#include "CrAceC.h"

#include "CrAceOwnSlots.h"
#include "CrAceHooks.h"
#include "MyAceResourcesC.h"
#include "SwitchCallRecordingRec.h"

#include "CrDspInterfaceC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A direction without a slot is recorded as silence.
const CrConTimeSlotC silence(0, 3);

// The request's file name, never beyond its buffer.
std::string fileNameOf(SigRec* request)
{
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&request);
    const unsigned at = offsetof(SwitchCallRecordingRec, name);
    if (size <= at) return std::string();
    char const* name = reinterpret_cast<SwitchCallRecordingRec const*>(request)->name;
    return std::string(name, strnlen(name, size - at));
}

std::string slotLine(char const* direction, CrConTimeSlotC const& slot)
{
    char line[80];
    snprintf(line, sizeof line, " Call Recording %s highway : %03u %s timeslot : %03u", direction,
             unsigned(slot.highway()), direction, unsigned(slot.slot()));
    return line;
}

}  // namespace

bool CrAceC::getRecordingTimeslots(CrConTimeSlotC& rx, CrConTimeSlotC& tx)
{
    MyAceResourcesC* resources = myResourcesP;
    if (resources != nullptr && (resources->myReadTs.isDefined() || resources->myWriteTs.isDefined())) {
        rx = resources->myReadTs.isDefined() ? resources->myReadTs : silence;
        tx = resources->myWriteTs.isDefined() ? resources->myWriteTs : silence;
        return true;
    }
    if (resources == nullptr) {
        aceNote(" myResources == NULL, abort call recording");
        return false;
    }
    CrConTimeSlotC peer;
    if (resources->myReadPath != nullptr) {
        unsigned char highway = Undefined;
        unsigned char slot = Undefined;
        if (crace__hooks().getPeerH2MHwTs(resources->myReadPath, this, highway, slot))
            peer = CrConTimeSlotC(highway, slot);
        else
            aceNote(" Peer H2M HW/TS not defined.");
    } else {
        aceNote(" myReadConnPath == NULL");
    }
    CrConTimeSlotC own = myH2MHw != Undefined && myH2MTs != Undefined ? CrConTimeSlotC(myH2MHw, myH2MTs)
                                                                     : CrConTimeSlotC();
    if (!peer.isDefined() && !own.isDefined()) {
        aceNote(" No timeslots defined, abort call recording");
        return false;
    }
    if (!own.isDefined()) {
        aceNote(" TX timeslot undefined, set to silence.");
        own = silence;
    }
    if (!peer.isDefined()) {
        aceNote(" RX timeslot undefined, set to silence.");
        peer = silence;
    }
    tx = own;
    rx = peer;
    return true;
}

bool CrAceC::recordingFailed(CrConErrorC& result, char const* text, CrConErrorC::SwitchingError error,
                             bool withTerminalType)
{
    aceError(text);
    result.setError(error);
    if (withTerminalType) result.setTermType(CrConErrorC::TerminalAudioPlayer);
    CrConErrorC scratch;
    stopRecording(scratch);
    return false;
}

bool CrAceC::startRecording(CrConErrorC& result, SigRec* request)
{
    auto const* command = reinterpret_cast<SwitchCallRecordingRec const*>(request);
    const std::string name = fileNameOf(request);
    aceNote(" Start call recording");
    aceNote((" file name: " + name).c_str());
    if (myRecordingAudioMixer.isValid() || myCallRecorderData.recorder.isValid()) {
        aceNote(" Call recording reject, already recording");
        return true;
    }
    const unsigned codec = command->codec;
    if (codec == 0) {
        aceError("Call Recorder could not connect: Codec unspecified");
        result.setError(CrConErrorC::InternalError);
        return false;
    }
    CrDspInterfaceC* dsp = CrDspInterfaceC::getInstance();
    if (!dsp->allocAudioMixer(myRecordingAudioMixer))
        return recordingFailed(result, "Could not allocate Audio Mixer DSP resources", CrConErrorC::NoIntrusionResources,
                               false);
    CrConTimeSlotC rx;
    CrConTimeSlotC tx;
    if (!getRecordingTimeslots(rx, tx))
        return recordingFailed(result, "Failed to get recording hw ts", CrConErrorC::InternalError, true);
    aceNote(slotLine("Tx", tx).c_str());
    aceNote(slotLine("Rx", rx).c_str());
    // Without a free slot the administrator sets its error and the mixer
    // connect below fails on the undefined slot.
    crace__takeOwnSlot(result, myRecordingTs);
    if (!dsp->connectAudioMixer(myRecordingAudioMixer, tx, rx, myRecordingTs))
        return recordingFailed(result, "Failed to connect audio mixer", CrConErrorC::InternalError, true);
    const SmPortReferenceC portRef(command->portRef);
    const unsigned short channel = static_cast<unsigned short>(unsigned(command->channel));
    if (!crace__hooks().startCallRecording(portRef, channel, name.c_str(), ArMedCodecType(static_cast<unsigned char>(codec)),
                                     command->minutesPerFile, command->flag1, command->flag2, command->value,
                                     command->origin))
        return recordingFailed(result, "Wave player start recording failed", CrConErrorC::InternalError, false);
    if (!dsp->allocCallRecorder(myCallRecorderData.recorder))
        return recordingFailed(result, "Failed to start Wave File Recorder, could not allocate DSP resource",
                               CrConErrorC::InternalError, true);
    if (dsp->connectWaveFileRecorder(myCallRecorderData.recorder, myRecordingTs, portRef, channel, codec)) return true;
    return recordingFailed(result, "Failed to connect Wave File Recorder, could not connect DSP resource",
                           CrConErrorC::InternalError, true);
}

bool CrAceC::stopRecording(CrConErrorC& result)
{
    if (!myRecordingAudioMixer.isValid() && !myCallRecorderData.recorder.isValid()) return true;
    aceNote(" Stop call recording");
    bool failed = false;
    CrDspInterfaceC* dsp = CrDspInterfaceC::getInstance();
    if (myCallRecorderData.recorder.isValid() &&
        !dsp->disconnectAndDeallocWaveFileRecorder(myCallRecorderData.recorder)) {
        aceError("Call Recorder could not disconnect and dealloc SPI DSP resource");
        failed = true;
    }
    if (myRecordingAudioMixer.isValid()) {
        if (!dsp->disconnectAudioMixer(myRecordingAudioMixer)) {
            aceError("Call Recorder could not disconnect Audio Mixer DSP resource");
            failed = true;
        }
        if (!dsp->deallocResource(myRecordingAudioMixer)) {
            aceError("Call Recorder could not dealloc Audio Mixer DSP resource");
            failed = true;
        }
    }
    crace__returnOwnSlot(myRecordingTs);
    if (!failed) return true;
    aceError("Call Recorder not started");
    result.setError(CrConErrorC::InternalError);
    result.setTermType(CrConErrorC::TerminalAudioPlayer);
    return false;
}
