// A WAV file from outside: its chunks walked and its format checked as the
// wave player does before it plays, then its audio read block by block.
#include "CrSwiContProcId.h"
#include "CrWplWavFileReaderC.h"
#include "FuzzRoot.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>

// No switching process runs here: the codec answer goes to nobody.
std::uint32_t crSwiContProc_ = 0;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    // The player opens product paths: the file lies below the private root.
    static char const path[] = "/home/orbalin/voice/fuzz.wav";
    static std::string const file = [] {
        std::string dir = fuzzRoot();
        for (char const* part : {"/home", "/orbalin", "/voice"}) {
            dir += part;
            mkdir(dir.c_str(), 0755);
        }
        return dir + "/fuzz.wav";
    }();
    fuzzWriteFile(file, data, size);
    CrWplWavFileReaderC reader;
    if (!reader.openFile(path, "r")) __builtin_trap();  // the harness itself would be broken
    ArMedCodecType::Values codec;
    bool tooShort = false;
    if (reader.checkFileFormatAndExtractData(codec, tooShort)) {
        bool end = false;
        unsigned int length = 0;
        for (int block = 0; block < 64 && !end; ++block)
            if (reader.readWaveData(end, length) == nullptr) break;
    }
    reader.closeFile();
    return 0;
}
