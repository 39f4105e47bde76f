// The reader's format check: a walk over the RIFF chunks in a window of 512
// bytes that moves through the file by reading only.

#include "CrWplWavFileReaderC.h"

#include "CrWplAudioFiles.h"

#include <cstdint>
#include <cstring>

namespace {

const unsigned short codeBadFormat = 16622;
const unsigned short codeBadFile = 16623;
const unsigned windowSize = 512;

std::uint32_t le32(unsigned char const* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
unsigned le16(unsigned char const* p) { return p[0] | p[1] << 8; }

}  // namespace

bool CrWplWavFileReaderC::tooShortToLoop(unsigned dataSize, ArMedCodecType::Values codec)
{
    if (codec == ArMedCodecType::G711a) return dataSize < 800;
    if (codec == ArMedCodecType::G729) return dataSize < 100;
    return false;
}

bool CrWplWavFileReaderC::loopTooShort(ArMedCodecType::Values codec, bool& tooShort) const
{
    if (!myLoop || !tooShortToLoop(myDataSize, codec)) return false;
    crwpl__report('E', codeBadFile, myDataSize, 0, 8);
    tooShort = true;
    return true;
}

bool CrWplWavFileReaderC::checkFileFormatAndExtractData(ArMedCodecType::Values& codec, bool& tooShort)
{
    tooShort = false;
    unsigned char window[windowSize];
    std::size_t filled = fread(window, 1, windowSize, myFile);
    if (filled == 0) {
        crwpl__report('E', codeBadFile, 0, 0, 6);
        return false;
    }
    if (filled < 12 || std::memcmp(window, "RIFF", 4) != 0 || std::memcmp(window + 8, "WAVE", 4) != 0) {
        crwpl__report('E', codeBadFile, 0, 0, 7);
        return false;
    }
    bool formatSeen = false;
    bool dataSeen = false;
    std::uint64_t windowStart = 0;
    std::uint64_t chunk = 12;
    for (;;) {
        if (chunk < windowStart + filled) {
            const std::size_t shift = static_cast<std::size_t>(chunk - windowStart);
            std::memmove(window, window + shift, filled - shift);
            filled -= shift;
            filled += fread(window + filled, 1, windowSize - filled, myFile);
        } else {
            std::uint64_t away = chunk - (windowStart + filled);
            bool ended = false;
            while (away > 0 && !ended) {
                const std::size_t step = away < windowSize ? static_cast<std::size_t>(away) : windowSize;
                ended = fread(window, 1, step, myFile) != step;
                away -= step;
            }
            filled = ended ? 0 : fread(window, 1, windowSize, myFile);
        }
        windowStart = chunk;
        if (filled < 8) {
            // The file ends before the next chunk's header.
            if (!dataSeen) crwpl__report('E', codeBadFile, 0, 0, 2);
            if (!formatSeen) crwpl__report('E', codeBadFile, 0, 0, 1);
            return false;
        }
        const std::uint32_t size = le32(window + 4);
        if (std::memcmp(window, "fmt ", 4) == 0) {
            unsigned char body[8] = {};
            std::memcpy(body, window + 8, filled - 8 < sizeof body ? filled - 8 : sizeof body);
            const unsigned tag = le16(body);
            const unsigned channels = le16(body + 2);
            const std::uint32_t rate = le32(body + 4);
            if ((tag != 6 && tag != 131) || channels != 1 || rate != 8000) {
                crwpl__report('E', codeBadFormat, tag, channels, rate);
                return false;
            }
            codec = tag == 6 ? ArMedCodecType::G711a : ArMedCodecType::G729;
            myCodec = codec;
            formatSeen = true;
            // A data chunk seen before its codec was known is measured now,
            // or a tiny one would be reopened for every few bytes of a block.
            if (dataSeen) return !loopTooShort(codec, tooShort);
        } else if (std::memcmp(window, "data", 4) == 0) {
            myDataSize = size;
            myAudioOffset = static_cast<unsigned>(chunk + 8);
            if (size == 0) {
                crwpl__report('E', codeBadFile, 0, 0, 0);
                return false;
            }
            if (loopTooShort(codec, tooShort)) return false;
            dataSeen = true;
            if (formatSeen) return true;
        }
        chunk += 8 + std::uint64_t(size) + (size & 1);
    }
}
