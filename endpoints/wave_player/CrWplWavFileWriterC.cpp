#include "CrWplWavFileWriterC.h"

#include "CrWplAnswers.h"
#include "CrWplAudioFiles.h"

#include <cerrno>
#include <cstring>

namespace {

const unsigned short codeNotCompleted = 16621;
const unsigned short codeWriteFailed = 16624;
const unsigned short tagG729 = 131;

void putLe32(unsigned char* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

const unsigned char CrWplWavFileWriterC::HeaderDataArray[headerTemplateSize] = {
    'R', 'I', 'F', 'F', 58, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 18, 0, 0, 0,
    6, 0,                    // A-law
    1, 0,                    // one channel
    0x40, 0x1F, 0, 0,        // 8000 samples per second
    0x40, 0x1F, 0, 0,        // 8000 bytes per second
    1, 0, 8, 0, 0, 0,        // alignment, bits per sample, no extension
    'f', 'a', 'c', 't', 4, 0, 0, 0, 0x80, 0xA9, 0x03, 0,  // 240000
    'd', 'a', 't', 'a', 0, 0, 0, 0};

CrWplWavFileWriterC::~CrWplWavFileWriterC()
{
    if (myFile != nullptr) CrWplWavFileWriterC::closeFile();
}

void CrWplWavFileWriterC::sendError(SmPortReferenceC portRef, unsigned short channel, unsigned error)
{
    crwpl__answerSwitching(WavePlayerRecordedSig, portRef, channel, error);
}

bool CrWplWavFileWriterC::wavePlayerRecord(WavePlayerRecordRec const* sig, unsigned size)
{
    const unsigned nameLength = size >= WavePlayerRecordHeadSize ? unsigned(sig->nameLength) : 0;
    // The name must end with its NUL inside the signal.
    const bool ended = nameLength > 0 && WavePlayerRecordHeadSize + nameLength <= size &&
                       sig->name[nameLength - 1] == '\0';
    std::string path;
    if (ended && evaluateVolumeManager(sig->name, path) && openFile(path.c_str(), "w") && writeHeader()) {
        setCodecType(static_cast<unsigned char>(unsigned(sig->codec)));
        myStarted = true;
        return true;
    }
    sendError(SmPortReferenceC(sig->portRef), sig->channel, CrWplResultCannotOpen);
    return false;
}

bool CrWplWavFileWriterC::writeHeader()
{
    const std::size_t written = fwrite(HeaderDataArray, 1, headerTemplateSize, myFile);
    fflush(myFile);
    if (written == headerTemplateSize) {
        myHeaderWritten = true;
        return true;
    }
    crwpl__report('E', codeWriteFailed, written, headerTemplateSize, 1);
    return false;
}

bool CrWplWavFileWriterC::writeWaveData(unsigned char const* data, unsigned int length)
{
    const std::size_t written = fwrite(data, 1, length, myFile);
    fflush(myFile);
    myDataBytes += static_cast<std::uint32_t>(written);
    if (written == length) return true;
    crwpl__report('E', codeWriteFailed, written, length, 0);
    myHeaderWritten = false;
    return false;
}

bool CrWplWavFileWriterC::dspSpiData(DspSpiDataRec* sig)
{
    if (!myHeaderWritten) {
        crwpl__report('W', codeNotCompleted, myFile == nullptr ? 1 : 0, 0, 0);
        return false;
    }
    if (sig->length == 0) return true;
    if (writeWaveData(sig->data, sig->length)) return true;
    sendError(SmPortReferenceC(sig->portRef), sig->channel, CrWplResultCannotOpen);
    return false;
}

bool CrWplWavFileWriterC::setDataChunkSize()
{
    unsigned char header[headerTemplateSize];
    std::memcpy(header, HeaderDataArray, sizeof header);
    putLe32(header + myHeaderSize - 4, myDataBytes);
    putLe32(header + 4, myDataBytes + 50);
    if (myCodec == ArMedCodecType::G729) header[20] = tagG729;
    const int seek = fseek(myFile, 0, SEEK_SET);
    if (seek != 0) {
        crwpl__report('E', codeWriteFailed, errno, 0, static_cast<long long>(seek));
        return false;
    }
    const std::size_t written = fwrite(header, 1, sizeof header, myFile);
    fflush(myFile);
    if (written != sizeof header) {
        crwpl__report('E', codeWriteFailed, written, 4, 2);
        return false;
    }
    return true;
}

int CrWplWavFileWriterC::closeFile()
{
    if (myFile == nullptr) return -1;
    if (myStarted && !setDataChunkSize()) crwpl__report('E', codeNotCompleted, 0, 0, 1);
    myHeaderWritten = false;
    myHeaderSize = headerTemplateSize;
    myDataBytes = 0;
    return CrWplWavFileC::closeFile();
}
