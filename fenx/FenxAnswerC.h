#pragma once
// An answer of the gateway being built: a zero-filled signal of its exact
// size, fields written at their offsets (multi-byte fields in network
// order), then sent. Without a buffer nothing is written or sent.

#include <cstdint>

class FenxAnswerC {
public:
    FenxAnswerC(unsigned sigNo, unsigned size);
    ~FenxAnswerC();
    FenxAnswerC(FenxAnswerC const&) = delete;
    FenxAnswerC& operator=(FenxAnswerC const&) = delete;

    void byte(unsigned offset, unsigned char value);
    void flag(unsigned offset, bool value) { byte(offset, value ? 1 : 0); }
    void half(unsigned offset, uint16_t value);
    void word(unsigned offset, int32_t value);
    // A library record's word that is a flag: non-zero is 1.
    void flagOf(unsigned offset, void const* record, unsigned from);
    void wordOf(unsigned offset, void const* record, unsigned from);
    // A text of a library record's field into a field of the answer.
    void text(unsigned offset, unsigned fieldWidth, void const* record, unsigned from, unsigned sourceWidth = 100);

    void sendTo(unsigned pid);

private:
    unsigned char* bytes_;
    unsigned size_;
};
