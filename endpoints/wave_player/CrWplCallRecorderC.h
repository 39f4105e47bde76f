#pragma once
// Records a call into a series of WAV files of a fixed number of minutes,
// named by number or by local time, optionally repeating the last block of
// a file at the start of the next; tells the requester what happens (0x3C08
// errors, 0x3C09 states).

#include "CrWplWavFileWriterC.h"

#include "ArNodeIdC.h"

#include <memory>
#include <string>

class CrWplCallRecorderC : public CrWplWavFileWriterC {
public:
    // A null base name counts as a file that cannot be opened.
    CrWplCallRecorderC(SmPortReferenceC const& portRef, unsigned short channel, unsigned char minutesPerFile,
                       bool overlap, bool numberedNames, unsigned short firstNumber, ArMedCodecType const& codec,
                       unsigned int observer, unsigned int reference, char const* baseName);
    ~CrWplCallRecorderC() override;

    bool dspSpiData(DspSpiDataRec* sig) override;

    std::uint32_t getDataAmount(unsigned char minutes) const;
    void getTimeString(std::string& out) const;
    void informStateObservers(CrWplWavePlayerStateEnu state);
    void informErrorObservers(CrWplWavePlayerErrorEnu error);

private:
    enum : unsigned { stateFailed = 0, stateOpened = 1, stateRecording = 2 };

    void openCurrentFile();
    void openFailed();
    void rotate();
    // The current file exists; else report 16624 with errno.
    bool currentFileThere() const;

    SmPortReferenceC myPortRef;
    unsigned short myChannel;
    unsigned char myMinutesPerFile;
    bool myOverlap;
    bool myNameValid;
    std::string myBaseName;
    unsigned myState = stateOpened;
    std::string myCurrentName;
    std::uint32_t myBytesInFile = 0;
    unsigned myObserver;
    unsigned myReference;
    bool myNumberedNames;
    unsigned short myFileNumber;
    std::unique_ptr<unsigned char[]> myOverlapBlock;
    std::uint32_t myOverlapLength = 0;
    ArNodeIdC myNode;
};
