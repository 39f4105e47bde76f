#include "CrWplCallRecorderC.h"

#include "CrWplAnswers.h"
#include "CrWplAudioFiles.h"

#include "ArLibClockHook.h"
#include "CrSwiAsynchProxyC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cerrno>
#include <cstring>

namespace {

const unsigned short codeFileGone = 16624;
const std::uint32_t bytesPerMinute = 480000;

}  // namespace

CrWplCallRecorderC::CrWplCallRecorderC(SmPortReferenceC const& portRef, unsigned short channel,
                                       unsigned char minutesPerFile, bool overlap, bool numberedNames,
                                       unsigned short firstNumber, ArMedCodecType const& codec, unsigned int observer,
                                       unsigned int reference, char const* baseName)
    : myPortRef(portRef),
      myChannel(channel),
      myMinutesPerFile(minutesPerFile),
      myOverlap(overlap),
      myNameValid(baseName != nullptr),
      myBaseName(baseName != nullptr ? baseName : ""),
      myObserver(observer),
      myReference(reference),
      myNumberedNames(numberedNames),
      myFileNumber(firstNumber),
      myNode(CrSwiAsynchProxyC::getLocalNodeId())
{
    openCurrentFile();
    if (myFile == nullptr) {
        openFailed();
        myState = stateFailed;
        informStateObservers(CrWplStateFailed);
        return;
    }
    if (writeHeader()) {
        setCodecType(codec);
        setWriterStarted(true);
    }
    informStateObservers(CrWplStateStarted);
}

CrWplCallRecorderC::~CrWplCallRecorderC()
{
    if (myState == stateOpened) return;  // the writer completes and closes the file
    myOverlapBlock.reset();
    if (!currentFileThere() || closeFile() != 0)
        informErrorObservers(CrWplErrorClose);
    else
        informStateObservers(CrWplStateFileClosed);
    informStateObservers(CrWplStateEnded);
}

std::uint32_t CrWplCallRecorderC::getDataAmount(unsigned char minutes) const { return minutes * bytesPerMinute; }

void CrWplCallRecorderC::getTimeString(std::string& out) const
{
    SysDateTimeRec now{};
    arLibGetDateTime(&now);
    char text[32];
    snprintf(text, sizeof text, "%4d%02d%02d_%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
             now.second);
    out = text;
}

void CrWplCallRecorderC::openCurrentFile()
{
    std::string suffix;
    if (myNumberedNames)
        suffix = std::to_string(myFileNumber);
    else
        getTimeString(suffix);
    myCurrentName = myBaseName + "_" + suffix + ".wav";
    if (myNameValid) openFile(myCurrentName.c_str(), "w");
}

void CrWplCallRecorderC::openFailed()
{
    informErrorObservers(CrWplErrorOpen);
    sendError(myPortRef, myChannel, CrWplResultCallRecordingFile);
}

bool CrWplCallRecorderC::currentFileThere() const
{
    if (crwpl__exists(myCurrentName.c_str())) return true;
    crwpl__report('E', codeFileGone, errno, 0, static_cast<long long>(-1));
    return false;
}

bool CrWplCallRecorderC::dspSpiData(DspSpiDataRec* sig)
{
    if (myState == stateFailed) {
        openFailed();
        return false;
    }
    const std::uint32_t length = sig->length;
    if (myState == stateOpened) {
        myState = stateRecording;
        informStateObservers(CrWplStateFirstData);
        if (myOverlap) {
            myOverlapBlock.reset(new unsigned char[length > 0 ? length : 1]);
            myOverlapLength = length;
        }
    }
    const std::uint32_t limit = getDataAmount(myMinutesPerFile);
    if (myOverlap && myBytesInFile + myOverlapLength >= limit)
        std::memcpy(myOverlapBlock.get(), sig->data, length < myOverlapLength ? length : myOverlapLength);
    bool written = false;
    if (!currentFileThere()) {
        informErrorObservers(CrWplErrorWrite);
    } else if (CrWplWavFileWriterC::dspSpiData(sig)) {
        myBytesInFile += length;
        written = true;
    } else {
        informErrorObservers(CrWplErrorWrite);
    }
    if (myBytesInFile >= limit) rotate();
    return written;
}

void CrWplCallRecorderC::rotate()
{
    myBytesInFile = 0;
    if (!currentFileThere() || closeFile() != 0) {
        informErrorObservers(CrWplErrorClose);
        if (removeFile(myCurrentName.c_str()) != 0) informErrorObservers(CrWplErrorRemove);
        return;
    }
    informStateObservers(CrWplStateFileClosed);
    if (myNumberedNames) ++myFileNumber;
    openCurrentFile();
    if (myFile == nullptr) {
        openFailed();
        return;
    }
    if (writeHeader()) setWriterStarted(true);
    if (myOverlap && (!headerWritten() || !writeWaveData(myOverlapBlock.get(), myOverlapLength)))
        informErrorObservers(CrWplErrorWrite);
}

void CrWplCallRecorderC::informStateObservers(CrWplWavePlayerStateEnu state)
{
    const bool closed = state == CrWplStateFileClosed;
    const std::size_t size =
        closed ? myCurrentName.size() + WavePlayerRecorderStateClosedSize : sizeof(WavePlayerRecorderStateRec);
    auto* sig = static_cast<WavePlayerRecorderStateRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(static_cast<unsigned>(size), WavePlayerRecorderStateSig));
    sig->state = static_cast<unsigned>(state);
    sig->portRef = static_cast<unsigned short>(myPortRef);
    sig->channel = myChannel;
    sig->node = static_cast<unsigned short>(myNode);
    sig->fileNumber = closed ? myFileNumber : 0;
    sig->reference = myReference;
    if (closed) std::memcpy(sig->name, myCurrentName.c_str(), myCurrentName.size() + 1);
    crwpl__send(sig, myObserver);
}

void CrWplCallRecorderC::informErrorObservers(CrWplWavePlayerErrorEnu error)
{
    auto* sig = static_cast<WavePlayerRecorderErrorRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(WavePlayerRecorderErrorRec), WavePlayerRecorderErrorSig));
    sig->error = static_cast<unsigned>(error);
    sig->portRef = static_cast<unsigned short>(myPortRef);
    sig->channel = myChannel;
    sig->reference = myReference;
    crwpl__send(sig, myObserver);
}
