#pragma once
// Named trace channels of one component, switched from the list-output
// process "maLstProc" by signals of family 0x27, writing through one output.

#include "MaMonTracerC.h"
#include "MaMonTracerFlagStruct.h"

struct ArTypDataStruct;
struct SigRec;

struct MaMonTracerNamesS {
    char const* shortName;  // may be empty; then the description names it
    char const* description;
};

class MaMonTracerManagerC {
public:
    MaMonTracerManagerC(unsigned char count, MaMonTracerNamesS* names, bool timeStamps);
    MaMonTracerManagerC(unsigned char count, MaMonTracerNamesS* names, unsigned char const* defaults,
                        unsigned short defaultCount, bool timeStamps);
    virtual ~MaMonTracerManagerC();
    MaMonTracerManagerC(MaMonTracerManagerC const&) = delete;
    MaMonTracerManagerC& operator=(MaMonTracerManagerC const&) = delete;

    virtual void switchTracerOn(unsigned char channel);
    virtual void switchTracerOff(unsigned char channel);

    // Each answers whether it wrote a line.
    bool monitor(unsigned char channel, char const* format, ...) const __attribute__((format(printf, 3, 4)));
    bool monitor(unsigned char channel, HeapStr const& text) const;
    bool monitor(HeapStr const& text) const;
    bool monitor(char const* format, ...) const __attribute__((format(printf, 2, 3)));
    bool monitor(unsigned char channel, unsigned char* data, unsigned short length, char const* format, ...) const
        __attribute__((format(printf, 5, 6)));
    bool monitor(unsigned char channel, ArTypDataStruct* const& data, char const* format, ...) const
        __attribute__((format(printf, 4, 5)));

    bool getMonitorOn(unsigned char channel) const;
    void switchTracingOff();

    void printBoldMode() const;
    void printNormalMode() const;
    void printInverseMode() const;
    void printNewLine() const;
    void enableBufferingMode();
    void disableBufferingMode();
    bool isRollingTraceOn() const { return output_->getMonitorOn(); }

    // port: the caller's application port; wait: send once "maLstProc"
    // exists instead of now.
    void attach(unsigned short port, bool wait) const;
    void detach() const;
    // Signals of family 0x27; true when taken care of.
    bool handleSig(SigRec*& signal);

private:
    unsigned long long handle() const { return reinterpret_cast<unsigned long long>(this); }
    // The channel's short name and ": ", or nothing.
    HeapStr prefix(unsigned char channel) const;
    bool dump(unsigned char channel, unsigned char const* data, unsigned short length, char const* format,
              va_list args) const;
    // A received command too short for its layout: dropped with a line.
    bool tooShort(SigRec* signal, unsigned int size, unsigned int needed) const;
    void dropped(SigRec* signal, unsigned int size) const;

    MaMonTracerNamesS* names_;
    MaMonTracerC* output_;
    unsigned char* switches_;
    unsigned char count_;
    MaMonTracerFlagStruct defaults_;
};
