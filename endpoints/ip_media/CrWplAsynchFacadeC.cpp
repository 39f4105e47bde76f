#include "CrWplAsynchFacadeC.h"

#include "CrWplSignals.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>

std::uint32_t crWplWavePlayerProc_ = 0;

namespace {

template <typename T>
bool sendToWavePlayer(T* sig)
{
    if (OsLibDeviceSynchFacadeC::send(&sig, crWplWavePlayerProc_) == 1) return true;
    if (sig != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&sig);
    return false;
}

}  // namespace

bool CrWplAsynchFacadeC::sendStartCallRecording(SmPortReferenceC const& portRef, unsigned short channel,
                                                char const* name, ArMedCodecType const& codec,
                                                unsigned char minutesPerFile, bool overlap, bool numberedNames,
                                                unsigned short firstNumber, unsigned int reference)
{
    if (name == nullptr) return false;
    const std::size_t length = std::strlen(name);
    const std::size_t size = sizeof(WavePlayerCallRecordingRec) + length + 1;
    auto* sig = static_cast<WavePlayerCallRecordingRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(static_cast<unsigned>(size), WavePlayerCallRecordingSig));
    if (sig == nullptr) return false;
    sig->portRef = static_cast<unsigned short>(portRef);
    sig->channel = channel;
    sig->codec = static_cast<unsigned char>(codec);
    sig->minutesPerFile = minutesPerFile;
    sig->overlap = overlap;
    sig->numberedNames = numberedNames;
    sig->firstNumber = firstNumber;
    sig->reference = reference;
    std::memcpy(sig->baseName, name, length + 1);
    return sendToWavePlayer(sig);
}

bool CrWplAsynchFacadeC::sendStop(SmPortReferenceC const& portRef, unsigned short channel)
{
    auto* sig = static_cast<WavePlayerAddressRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(WavePlayerAddressRec), WavePlayerStopSig));
    if (sig == nullptr) return false;
    sig->portRef = static_cast<unsigned short>(portRef);
    sig->channel = channel;
    return sendToWavePlayer(sig);
}

bool CrWplAsynchFacadeC::sendPlay(SmPortReferenceC const& portRef, unsigned short channel, bool loop,
                                  unsigned short count, unsigned short length, char const* names)
{
    auto* sig = static_cast<WavePlayerPlayRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(WavePlayerPlayHeadSize + length, WavePlayerPlaySig));
    if (sig == nullptr) return false;
    sig->portRef = static_cast<unsigned short>(portRef);
    sig->channel = channel;
    sig->loop = loop;
    sig->fileCount = count;
    sig->listLength = length;
    std::memcpy(sig->list, names, length);
    return sendToWavePlayer(sig);
}

bool CrWplAsynchFacadeC::sendRecord(SmPortReferenceC const& portRef, unsigned short channel, unsigned codec,
                                    unsigned short length, char const* name)
{
    auto* sig = static_cast<WavePlayerRecordRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(WavePlayerRecordHeadSize + length, WavePlayerRecordSig));
    if (sig == nullptr) return false;
    sig->portRef = static_cast<unsigned short>(portRef);
    sig->channel = channel;
    sig->codec = codec;
    sig->nameLength = length;
    std::memcpy(sig->name, name, length);
    return sendToWavePlayer(sig);
}
