#include "CrWplWavFileReaderC.h"

#include "CrWplAnswers.h"
#include "CrWplAudioFiles.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <cstring>

namespace {

const unsigned short codeNotPlayed = 16682;
const unsigned short codeRejected = 16702;
const unsigned short codeReadFailed = 16700;
const unsigned short codeNoBlock = 16701;

char const* suffixFor(bool tooShort) { return tooShort ? ".tooshort" : ".illegal"; }

}  // namespace

void CrWplWavFileReaderC::sendPlayed(unsigned result) const
{
    crwpl__answerSwitching(WavePlayerPlayedSig, myPortRef, myChannel, result);
}

bool CrWplWavFileReaderC::wavePlayerPlay(WavePlayerPlayRec* sig)
{
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
    myPortRef = sig->portRef;
    myChannel = sig->channel;
    const unsigned listLength = size >= WavePlayerPlayHeadSize ? unsigned(sig->listLength) : 0;
    const std::size_t room = size > WavePlayerPlayHeadSize ? size - WavePlayerPlayHeadSize : 0;
    // The list must end with its NUL inside the signal.
    const bool ended = listLength > 0 && listLength <= room && sig->list[listLength - 1] == '\0';
    char const* first = sig->list;
    unsigned result = CrWplResultCannotOpen;
    if (ended) {
        std::string path;
        if (evaluateVolumeManager(first, path) && openFile(path.c_str(), "r")) {
            myLoop = sig->loop;
            myFileCount = sig->fileCount;
            myListLength = static_cast<unsigned short>(listLength);
            myCurrentIndex = 1;
            myList.reset(new char[listLength]);
            std::memcpy(myList.get(), sig->list, listLength);
            myCurrentName = myList.get();
            myCurrentPath = path;
            ArMedCodecType::Values codec = ArMedCodecType::Undef;
            bool tooShort = false;
            if (checkFileFormatAndExtractData(codec, tooShort)) {
                crwpl__answerSwitching(WavePlayerCodecTypeSig, myPortRef, myChannel, codec);
                setFilePosToAudioData(path.c_str(), myAudioOffset);
                return true;
            }
            closeFile();
            crwpl__renameWithSuffix(first, suffixFor(tooShort));
            sendPlayed(CrWplResultIllegalFormat);
            const std::size_t length = std::strlen(first);
            const std::size_t start = length <= 24 ? 4 : length - 20;
            crwpl__report('E', codeRejected, myPortRef & 0xFF, myChannel & 0xFF,
                          crwpl__packChars(first, length, start));
            crwpl__report('E', codeRejected, crwpl__packChars(first, length, start + 4),
                          crwpl__packChars(first, length, start + 8), crwpl__packChars(first, length, start + 12));
            return false;
        }
        if (!crwpl__exists(path.c_str())) result = CrWplResultNoFile;
    }
    sendPlayed(result);
    crwpl__report('E', codeNotPlayed, myPortRef & 0xFF, myChannel & 0xFF,
                  crwpl__packChars(first, std::min<std::size_t>(listLength, room), 0));
    return false;
}

bool CrWplWavFileReaderC::setFilePosToAudioData(char const* path, unsigned int offset)
{
    if (!openFile(path, "r")) return false;
    unsigned char scratch[512];
    while (offset > 0) {
        const std::size_t step = offset < sizeof scratch ? offset : sizeof scratch;
        if (fread(scratch, 1, step, myFile) != step) {
            closeFile();
            return false;
        }
        offset -= static_cast<unsigned>(step);
    }
    return true;
}

void CrWplWavFileReaderC::nextName()
{
    char const* end = myList.get() + myListLength;
    const bool atLast = myCurrentIndex >= myFileCount;
    if (!atLast) {
        char const* next = myCurrentName + std::strlen(myCurrentName) + 1;
        if (next < end) {
            myCurrentName = next;
            ++myCurrentIndex;
            return;
        }
    }
    myCurrentName = myList.get();
    myCurrentIndex = 1;
}

bool CrWplWavFileReaderC::openNextFile()
{
    nextName();
    std::string path;
    if (!evaluateVolumeManager(myCurrentName, path) || !openFile(path.c_str(), "r")) {
        crwpl__report('E', codeReadFailed, myCurrentIndex, 0, 4);
        return false;
    }
    myDataRead = 0;
    myCurrentPath = path;
    ArMedCodecType::Values codec = ArMedCodecType::Undef;
    bool tooShort = false;
    if (!checkFileFormatAndExtractData(codec, tooShort)) {
        closeFile();
        crwpl__renameWithSuffix(myCurrentName, suffixFor(tooShort));
        crwpl__report('E', codeReadFailed, myCurrentIndex, 0, 5);
        return false;
    }
    if (!setFilePosToAudioData(path.c_str(), myAudioOffset)) {
        crwpl__report('E', codeReadFailed, myCurrentIndex, 0, 4);
        return false;
    }
    return true;
}

unsigned char* CrWplWavFileReaderC::readWaveData(bool& end, unsigned int& length)
{
    end = false;
    length = 0;
    if (!myBlock) myBlock.reset(new unsigned char[blockSize]);
    unsigned char* block = myBlock.get();
    for (;;) {
        if (myFile != nullptr) {
            const std::size_t wanted = blockSize - length;
            const std::size_t got = fread(block + length, 1, wanted, myFile);
            if (got == 0) {
                crwpl__report('E', codeReadFailed, got, 0, 2);
                return nullptr;
            }
            myDataRead += static_cast<unsigned>(got);
            length += static_cast<unsigned>(got);
            bool finished = got < wanted;
            if (myDataRead >= myDataSize) {
                // Bytes past the data chunk belong to trailing chunks.
                length -= myDataRead - myDataSize;
                myDataRead = myDataSize;
                finished = true;
            }
            if (finished) {
                // A file that ends before its data chunk does, looped, would be
                // reopened for every few bytes of a block.
                if (myLoop && myDataRead < myDataSize && tooShortToLoop(myDataRead, myCodec)) {
                    crwpl__report('E', codeReadFailed, myDataRead, 0, 2);
                    return nullptr;
                }
                if (myFileCount <= 1) {
                    if (!myLoop) {
                        end = true;
                        return block;
                    }
                    myDataRead = 0;
                    if (!setFilePosToAudioData(myCurrentPath.c_str(), myAudioOffset)) {
                        crwpl__report('E', codeReadFailed, myCurrentIndex, 0, 4);
                        return nullptr;
                    }
                } else if (!myLoop && myCurrentIndex >= myFileCount) {
                    end = true;
                    return block;
                } else {
                    closeFile();
                }
            }
        }
        if (length >= blockSize) return block;
        if (myFile == nullptr && !openNextFile()) return nullptr;
    }
}

void CrWplWavFileReaderC::dspSpiDataRequest(DspSpiDataRequestRec* sig)
{
    if (myAtEnd) return;
    unsigned length = 0;
    unsigned char* block = readWaveData(myAtEnd, length);
    if (block == nullptr) {
        myAtEnd = true;
        sendPlayed(CrWplResultCannotOpen);
        crwpl__report('E', codeNoBlock, myPortRef & 0xFF, myChannel & 0xFF, 0);
        return;
    }
    auto* data = static_cast<DspSpiDataRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(DspSpiDataSize + length, DspSpiDataSig));
    data->driverValue64 = sig->driverValue64;
    data->portRef = sig->portRef;
    data->channel = sig->channel;
    data->driverValue16 = sig->driverValue16;
    data->length = length;
    std::memcpy(data->data, block, length);
    OsLnhDeviceSynchFacadeC::osLnhSend(reinterpret_cast<SigRec**>(&data), OsLnh_hdIntPrioMediumMsgProc, true);
}

void CrWplWavFileReaderC::dspSpiDataPlayed(DspSpiDataPlayedRec* sig) const
{
    crwpl__answerSwitching(WavePlayerPlayedSig, sig->portRef, sig->channel, CrWplResultPlayed);
}
