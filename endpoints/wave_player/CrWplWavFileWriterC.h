#pragma once
// Writes what a DSP wave-file recorder delivers into a WAV file: a fixed
// 58-byte header, each block appended and flushed as it comes, the header's
// sizes completed when the file is closed.

#include "CrWplWavFileC.h"

#include "ArMedCodecType.h"
#include "CrWplSignals.h"
#include "SmPortReferenceC.h"

#include <cstdint>

class CrWplWavFileWriterC : public CrWplWavFileC {
public:
    static const unsigned short headerTemplateSize = 58;
    static const unsigned char HeaderDataArray[headerTemplateSize];

    ~CrWplWavFileWriterC() override;

    // -1 when no file is open, else the close result.
    int closeFile() override;
    // Appends one block (its length checked against the signal by the caller).
    virtual bool dspSpiData(DspSpiDataRec* sig);
    // 0x3C06 to the switching process.
    virtual void sendError(SmPortReferenceC portRef, unsigned short channel, unsigned error);

    // True when the file is open with its header.
    bool wavePlayerRecord(WavePlayerRecordRec const* sig, unsigned size);
    bool writeHeader();
    bool writeWaveData(unsigned char const* data, unsigned int length);
    bool setDataChunkSize();
    void setCodecType(ArMedCodecType const& codec) { myCodec = static_cast<unsigned char>(codec); }
    void setWriterStarted(bool started) { myStarted = started; }
    void freeSpiDataBuffer(DspSpiDataRec*) {}

protected:
    bool headerWritten() const { return myHeaderWritten; }

private:
    unsigned short myHeaderSize = headerTemplateSize;
    std::uint32_t myDataBytes = 0;
    bool myStarted = false;
    bool myHeaderWritten = false;
    std::uint32_t myCodec = 0;
};
