#include "CrWplWavePlayerProcC.h"

#include "CrWplAudioFiles.h"
#include "CrWplCallRecorderC.h"
#include "CrWplWavFileReaderC.h"

#include "ConstStr.h"
#include "CrWplAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "oselthread.h"

#include <cstring>

CrWplAddressMap ourWavePlayerAddressMap;

namespace {

const unsigned short codeReplaced = 16681;
const unsigned short codeNoReader = 16680;

// A text that ends with its NUL inside the signal, else null.
char const* textInSignal(char const* text, std::size_t room)
{
    return room > 0 && std::memchr(text, '\0', room) != nullptr ? text : nullptr;
}

}  // namespace

CrWplWavePlayerProcC::CrWplWavePlayerProcC() : ArPrcWatchDogC(ConstStr("crWplWavePlayerProc")) {}

CrWplWavePlayerProcC::~CrWplWavePlayerProcC()
{
    for (auto& entry : ourWavePlayerAddressMap) delete entry.second;
    ourWavePlayerAddressMap.clear();
}

void crWplWavePlayerProc()
{
    CrWplWavePlayerProcC process;
    process.startup();
}

void crWplCreateWavePlayerThread()
{
    osel_createThread("crWplWavePlayerProc", crWplWavePlayerProc, 4096, 11, 0, 0, nullptr, &crWplWavePlayerProc_, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
}

bool CrWplWavePlayerProcC::storePlayer(SmPortReferenceC const& portRef, unsigned short channel, CrWplWavFileC* file)
{
    return ourWavePlayerAddressMap.emplace(DlTypDeviceAddressC(portRef, channel), file).second;
}

CrWplWavFileC* CrWplWavePlayerProcC::findPlayer(SmPortReferenceC const& portRef, unsigned short channel)
{
    const auto found = ourWavePlayerAddressMap.find(DlTypDeviceAddressC(portRef, channel));
    return found == ourWavePlayerAddressMap.end() ? nullptr : found->second;
}

void CrWplWavePlayerProcC::removePlayer(SmPortReferenceC const& portRef, unsigned short channel)
{
    ourWavePlayerAddressMap.erase(DlTypDeviceAddressC(portRef, channel));
}

void CrWplWavePlayerProcC::deletePlayer(SmPortReferenceC const& portRef, unsigned short channel)
{
    CrWplWavFileC* file = findPlayer(portRef, channel);
    if (file == nullptr) return;
    removePlayer(portRef, channel);
    delete file;
}

void CrWplWavePlayerProcC::replace(unsigned short portRef, unsigned short channel, unsigned kind)
{
    if (findPlayer(portRef, channel) == nullptr) return;
    crwpl__report('E', codeReplaced, portRef, channel, kind);
    deletePlayer(portRef, channel);
}

void CrWplWavePlayerProcC::handleSig(SigRec*& sig)
{
    const unsigned sigNo = *reinterpret_cast<unsigned const*>(sig);
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
    if (sigNo >> 8 == CrWplFamily)
        handleRequest(sig, size);
    else if (sigNo >> 8 == DspSpiFamily)
        handleData(sig, size);
    else
        ArPrcWatchDogC::handleSig(sig);
}

void CrWplWavePlayerProcC::handleRequest(SigRec* sig, unsigned size)
{
    // Every request begins with port reference and channel.
    if (size < sizeof(WavePlayerAddressRec)) return;
    auto const* address = reinterpret_cast<WavePlayerAddressRec const*>(sig);
    const unsigned short portRef = address->portRef;
    const unsigned short channel = address->channel;
    switch (*reinterpret_cast<unsigned const*>(sig)) {
    case WavePlayerPlaySig: {
        replace(portRef, channel, 0);
        auto* reader = new CrWplWavFileReaderC;
        reader->wavePlayerPlay(reinterpret_cast<WavePlayerPlayRec*>(sig));
        storePlayer(portRef, channel, reader);
        return;
    }
    case WavePlayerRecordSig: {
        replace(portRef, channel, 1);
        auto* writer = new CrWplWavFileWriterC;
        writer->wavePlayerRecord(reinterpret_cast<WavePlayerRecordRec const*>(sig), size);
        storePlayer(portRef, channel, writer);
        return;
    }
    case WavePlayerStopSig: deletePlayer(portRef, channel); return;
    case WavePlayerCallRecordingSig: {
        if (size < WavePlayerCallRecordingHeadSize) return;
        replace(portRef, channel, 1);
        auto const* request = reinterpret_cast<WavePlayerCallRecordingRec const*>(sig);
        char const* baseName = textInSignal(request->baseName, size - WavePlayerCallRecordingHeadSize);
        auto* recorder = new CrWplCallRecorderC(
            portRef, channel, request->minutesPerFile, request->overlap, request->numberedNames, request->firstNumber,
            ArMedCodecType(static_cast<unsigned char>(unsigned(request->codec))),
            OsLibDeviceSynchFacadeC::sender(&sig), request->reference, baseName);
        storePlayer(portRef, channel, recorder);
        return;
    }
    default: return;
    }
}

void CrWplWavePlayerProcC::handleData(SigRec* sig, unsigned size)
{
    const unsigned sigNo = *reinterpret_cast<unsigned const*>(sig);
    if (sigNo == DspSpiDataSig || sigNo == DspSpiLastDataSig) {
        if (size < DspSpiDataHeadSize) return;
        auto* data = reinterpret_cast<DspSpiDataRec*>(sig);
        CrWplWavFileC* file = findPlayer(data->portRef, data->channel);
        auto* writer = dynamic_cast<CrWplWavFileWriterC*>(file);
        if (writer == nullptr) return;
        // A block whose data does not fit in the signal is dropped.
        if (data->length <= size - DspSpiDataHeadSize) writer->dspSpiData(data);
        if (sigNo == DspSpiLastDataSig) deletePlayer(data->portRef, data->channel);
        return;
    }
    if (sigNo == DspSpiDataRequestSig) {
        if (size < sizeof(DspSpiDataRequestRec)) return;
        auto* request = reinterpret_cast<DspSpiDataRequestRec*>(sig);
        auto* reader = dynamic_cast<CrWplWavFileReaderC*>(
            findPlayer(static_cast<unsigned short>(request->portRef), request->channel));
        if (reader != nullptr)
            reader->dspSpiDataRequest(request);
        else
            crwpl__report('E', codeNoReader, request->portRef, request->channel, 0);
        return;
    }
    if (sigNo == DspSpiDataPlayedSig) {
        if (size < sizeof(DspSpiDataPlayedRec)) return;
        auto* played = reinterpret_cast<DspSpiDataPlayedRec*>(sig);
        auto* reader = dynamic_cast<CrWplWavFileReaderC*>(
            findPlayer(static_cast<unsigned short>(played->portRef), played->channel));
        if (reader != nullptr) reader->dspSpiDataPlayed(played);
    }
}
