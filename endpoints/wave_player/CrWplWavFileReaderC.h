#pragma once
// Plays a list of WAV files (A-law or G.729, mono, 8000 samples per second)
// to a DSP wave-file player, one block per data request of the DSP driver;
// loops when asked; a rejected file gets ".illegal" or ".tooshort" appended
// to its name.

#include "CrWplWavFileC.h"

#include "ArMedCodecType.h"
#include "CrWplSignals.h"

#include <memory>
#include <string>

class CrWplWavFileReaderC : public CrWplWavFileC {
public:
    static const unsigned blockSize = 16384;

    // True when the first file is open and accepted.
    virtual bool wavePlayerPlay(WavePlayerPlayRec* sig);
    virtual void dspSpiDataRequest(DspSpiDataRequestRec* sig);
    virtual void dspSpiDataPlayed(DspSpiDataPlayedRec* sig) const;

    // The next block, or null on a failure; end set with the last block.
    unsigned char* readWaveData(bool& end, unsigned int& length);
    // Format check of the file positioned at its start.
    bool checkFileFormatAndExtractData(ArMedCodecType::Values& codec, bool& tooShort);
    // Reopens the path and reads away the bytes before offset.
    bool setFilePosToAudioData(char const* path, unsigned int offset);

private:
    void sendPlayed(unsigned result) const;
    // Opens the current name and checks it; false after its report.
    bool openNextFile();
    void nextName();
    // Below 800 bytes of A-law, below 100 bytes of G.729.
    static bool tooShortToLoop(unsigned dataSize, ArMedCodecType::Values codec);
    // With loop, a data chunk too short for its codec is reported and marked.
    bool loopTooShort(ArMedCodecType::Values codec, bool& tooShort) const;

    unsigned myDataSize = 0;
    unsigned myAudioOffset = 0;
    unsigned myDataRead = 0;
    ArMedCodecType::Values myCodec = ArMedCodecType::Undef;
    bool myAtEnd = false;
    bool myLoop = false;
    unsigned short myFileCount = 0;
    unsigned short myCurrentIndex = 0;
    unsigned short myListLength = 0;
    std::unique_ptr<char[]> myList;
    char const* myCurrentName = nullptr;
    std::string myCurrentPath;
    unsigned short myPortRef = 0;
    unsigned short myChannel = 0;
    std::unique_ptr<unsigned char[]> myBlock;
};
