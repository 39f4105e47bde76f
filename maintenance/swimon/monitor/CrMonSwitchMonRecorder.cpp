// Recording highway time slots into WAV files ("rt", "sr") and recording a
// call from a port's channel ("rpc", "spc"). The recorder belongs to the
// program: it runs on after its session and stops by its time-out.

#include "CrMonQueueC.h"
#include "CrMonSwitchMonC.h"

#include "AudioPlayerRecords.h"
#include "CrConTimeSlotC.h"
#include "CrSwiAsynchFacadeC.h"
#include "CrSwiAsynchProxyC.h"
#include "SmAllAsynchFacadeC.h"
#include "SwitchObjectRecords.h"
#include "runSettings.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const unsigned recorderTimeoutSig = 0x6E14;
const unsigned recorderMs = 240000;
const unsigned char audioPlayerType = 13;
const unsigned firstChannel = 172;
const unsigned recordMode = 3;
const char outOfRange[] = "The entery was out of range!";
const char notANumber[] = "The entry was not a number!";

struct RecorderS {
    OseTmoCancelInfo timeout{};
    bool pending = false;
    unsigned char highway[CrMonSwitchMonC::maxWaveFiles] = {};
    unsigned char slot[CrMonSwitchMonC::maxWaveFiles] = {};
    unsigned char files = 0;
    unsigned char index = 0;
};
RecorderS ourRecorder;

// The call-recording dialogue's values.
unsigned short ourCallPortRef = 0;
unsigned char ourCallChannel = 0;

SmPortReferenceC audioPlayer()
{
    return SmAllAsynchFacadeC::sendAndWaitGetPortRef(SmPortInterfaceTypeC(audioPlayerType),
                                                     CrSwiAsynchProxyC::getLocalNodeId());
}

void cancelTimeout()
{
    if (!ourRecorder.pending) return;
    OsLibDeviceSynchFacadeC::cancelTimeout(&ourRecorder.timeout);
    ourRecorder.pending = false;
}

std::string waveFile(unsigned i)
{
    return "/home/orbalin/logs/swi/recordedFromHw" + std::to_string(ourRecorder.highway[i]) + "Ts" +
           std::to_string(ourRecorder.slot[i]) + ".wav";
}

void allocate(SmPortReferenceC const& player, unsigned i)
{
    auto* request = static_cast<SwitchObjectAllocRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchObjectAllocRec), 0x6C01));
    request->flag = false;
    request->portRef = player;
    request->portType = audioPlayerType;
    request->channel = firstChannel + i;
    request->country = SmCountryEnum(static_cast<unsigned char>(0));
    crmon__toSwitching(request);
}

void record(SmPortReferenceC const& player, unsigned i, std::string const& name)
{
    const unsigned nameLength = static_cast<unsigned>(name.size()) + 1;
    auto* request = static_cast<AudioPlayerRecordFileReqRec*>(OsLibDeviceSynchFacadeC::allocSigClear(
        sizeof(AudioPlayerRecordFileReqRec) + nameLength, AudioPlayerRecordFile2Sig));
    request->flag = false;
    request->portRef = player;
    request->channel = firstChannel + i;
    request->recordMode = ArRecordModeEnu(recordMode);
    request->codec = 1;
    CrConTimeSlotC(ourRecorder.highway[i], ourRecorder.slot[i]).toBaseType(request->slot);
    request->nameLength = static_cast<unsigned short>(nameLength);
    request->codecList = CrConCodecListEnum(1);
    memcpy(request->name, name.c_str(), nameLength);
    crmon__toSwitching(request);
}

// The channel of "rpc" and "spc" is an 8-bit number: a larger one is no
// number at all, not the channel its low byte names.
bool readChannel(HeapStr const& line, unsigned char& channel)
{
    unsigned value = 0;
    if (!crmon__readNumber(line, value) || value > 0xFF) return false;
    channel = static_cast<unsigned char>(value);
    return true;
}

void say(char const* line)
{
    if (crActiveMonitor != nullptr) crActiveMonitor->printLn(line);
}

char const* directoryFailure(int which)
{
    return which == 1 ? "Could not create /home/orbalin/logs directory!\r\n"
                      : "Could not create /home/orbalin/logs/swi directory!\r\n";
}

}  // namespace

void CrMonSwitchMonC::recorderTimeoutCame() { ourRecorder.pending = false; }

void CrMonSwitchMonC::processStopRecordFromTsToFile(bool timeout)
{
    if (ourRecorder.pending) {
        cancelTimeout();
    } else if (!timeout) {
        say("No recorder running!");
        return;
    }
    say("Recording stopped!");
    const SmPortReferenceC player = audioPlayer();
    for (unsigned i = 0; i < ourRecorder.files; ++i) {
        auto* stop = static_cast<AudioPlayerStopRecordRec*>(
            OsLibDeviceSynchFacadeC::allocSigClear(sizeof(AudioPlayerStopRecordRec), AudioPlayerStopRecordSig));
        stop->flag = false;
        stop->portRef = player;
        stop->channel = firstChannel + i;
        crmon__toSwitching(stop);
    }
    for (unsigned i = 0; i < ourRecorder.files; ++i) {
        auto* free = static_cast<SwitchObjectCmdRec*>(
            OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchObjectCmdRec), 0x6C03));
        free->flag = false;
        free->portRef = player;
        free->channel = firstChannel + i;
        crmon__toSwitching(free);
    }
    ourRecorder.files = 0;
    ourRecorder.index = 0;
}

void CrMonSwitchMonC::startRecorder()
{
    const SmPortReferenceC player = audioPlayer();
    for (unsigned i = 0; i < ourRecorder.files; ++i) allocate(player, i);
    cancelTimeout();
    void* expiry = OsLibDeviceSynchFacadeC::allocSigClear(8, recorderTimeoutSig);
    OsLibDeviceSynchFacadeC::setTimeout(recorderMs, &expiry, &ourRecorder.timeout);
    ourRecorder.pending = true;
    printLn("The HwTs recorder is running for 4 minutes");
    if (const int failed = crmon__makeLogDirectories()) {
        display("%s", directoryFailure(failed));
        processStopRecordFromTsToFile(true);
        return;
    }
    for (unsigned i = 0; i < ourRecorder.files; ++i) {
        const std::string name = waveFile(i);
        if (unlink(runsettings__productPath(name.c_str()).c_str()) == 0) display("File %s was removed!\r\n", name.c_str());
    }
    for (unsigned i = 0; i < ourRecorder.files; ++i) record(player, i, waveFile(i));
}

void CrMonSwitchMonC::processRecordFromTsToFileEnter1(HeapStr& line)
{
    unsigned files = 0;
    if (!crmon__readNumber(line, files) || files < 1 || files > maxWaveFiles) {
        print(outOfRange);
        return backToMenu();
    }
    processStopRecordFromTsToFile(false);
    ourRecorder.files = static_cast<unsigned char>(files);
    ourRecorder.index = 0;
    myInputState = StateRtHighway;
    display("Please enter the Hw [0..2] of wave file %d: ", ourRecorder.index + 1);
}

void CrMonSwitchMonC::processRecordFromTsToFileEnter2(HeapStr& line)
{
    unsigned highway = 0;
    if (!crmon__readNumber(line, highway) || highway > 2 || ourRecorder.index >= maxWaveFiles) {
        print(outOfRange);
        return backToMenu();
    }
    ourRecorder.highway[ourRecorder.index] = static_cast<unsigned char>(highway);
    myInputState = StateRtSlot;
    display("Please enter the Ts [0..127] of wave file %d: ", ourRecorder.index + 1);
}

void CrMonSwitchMonC::processRecordFromTsToFileEnter3(HeapStr& line)
{
    unsigned slot = 0;
    if (!crmon__readNumber(line, slot) || slot > 127 || ourRecorder.index >= maxWaveFiles) {
        print(outOfRange);
        return backToMenu();
    }
    ourRecorder.slot[ourRecorder.index++] = static_cast<unsigned char>(slot);
    if (ourRecorder.index < ourRecorder.files) {
        myInputState = StateRtHighway;
        display("Please enter the Hw [0..2] of wave file %d: ", ourRecorder.index + 1);
        return;
    }
    startRecorder();
}

// The port reference of "rpc" and "spc", 1 to 4095; then the channel's
// prompt in the next state.
void CrMonSwitchMonC::callPortRefStep(HeapStr const& line, char const* notNumber, unsigned next)
{
    unsigned portRef = 0;
    if (!crmon__readNumber(line, portRef)) {
        print(notNumber);
        return backToMenu();
    }
    if (portRef < 1 || portRef > 4095) {
        print(outOfRange);
        return backToMenu();
    }
    ourCallPortRef = static_cast<unsigned short>(portRef);
    myInputState = next;
    display("Please enter the Channel: ");
}

void CrMonSwitchMonC::processRecordFromPrChToFileEnter1(HeapStr& line)
{
    callPortRefStep(line, notANumber, StateRpcChannel);
}

void CrMonSwitchMonC::processRecordFromPrChToFileEnter2(HeapStr& line)
{
    if (!readChannel(line, ourCallChannel)) {
        print(notANumber);
        return backToMenu();
    }
    myInputState = StateRpcIndexed;
    display("Please enter if files should be indexed [y/n]: ");
}

void CrMonSwitchMonC::processRecordFromPrChToFileEnter3(HeapStr& line)
{
    std::string answer = line.cstr();
    while (!answer.empty() && static_cast<unsigned char>(answer.back()) <= ' ') answer.pop_back();
    const bool indexed = answer == "Y" || answer == "y";
    if (const int failed = crmon__makeLogDirectories()) {
        display("%s", directoryFailure(failed));
        return;
    }
    const std::string base = "/home/orbalin/logs/swi/PortRef" + std::to_string(ourCallPortRef) + "Channel" +
                             std::to_string(ourCallChannel);
    if (!CrSwiAsynchFacadeC::sendStartCallRecording(SmPortReferenceC(ourCallPortRef), ourCallChannel, base.c_str(),
                                                    ArMedCodecType::G711a, 1, true, indexed, 1)) {
        display("Switching can't be called because of link handler failure!");
        return;
    }
    backToMenu();
}

void CrMonSwitchMonC::processStopRecordFromPrChToFileEnter1(HeapStr& line)
{
    callPortRefStep(line, "The entery was not a number!", StateSpcChannel);
}

void CrMonSwitchMonC::processStopRecordFromPrChToFileEnter2(HeapStr& line)
{
    unsigned char channel = 0;
    if (!readChannel(line, channel)) {
        print(notANumber);
        return backToMenu();
    }
    CrSwiAsynchFacadeC::sendStopCallRecording(SmPortReferenceC(ourCallPortRef), channel);
}
