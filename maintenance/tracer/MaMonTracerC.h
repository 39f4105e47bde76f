#pragma once
// A trace output: time-stamped text lines sent as 0x2700 to the process that
// the list-output process names, one signal per line or gathered into
// buffers of 1680 bytes.

#include "HeapStr.h"

#include <cstdarg>

struct ArTypDataStruct;

class MaMonTracerC {
public:
    static constexpr unsigned short bufferCapacity = 1680;
    static constexpr unsigned short hexDumpBytes = 70;

    explicit MaMonTracerC(bool timeStamps);
    ~MaMonTracerC();
    MaMonTracerC(MaMonTracerC const&) = delete;
    MaMonTracerC& operator=(MaMonTracerC const&) = delete;

    void switchMonTracerOn(unsigned int destination);
    void switchMonTracerOff();
    bool getMonitorOn() const { return on_; }
    void setName(HeapStr const& name) { name_ = name; }

    void monitor(HeapStr const& text);
    void monitor(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void monitor(char const* format, va_list args);
    void monitor(unsigned char const* data, unsigned short length, char const* format, ...)
        __attribute__((format(printf, 4, 5)));
    void monitor(unsigned char const* data, unsigned short length, char const* format, va_list args);

    void printBoldMode();
    void printNormalMode();
    void printInverseMode();
    void printNewLine() { newLinePending_ = true; }

    void enableBufferingMode() { buffering_ = true; }
    void disableBufferingMode();
    void monitorWriteRaw(HeapStr const& text);

private:
    void sendText(HeapStr const& text);
    void sendBuffer();

    bool on_;
    unsigned int destination_;
    bool const timeStamps_;
    bool newLinePending_;
    bool buffering_;
    ArTypDataStruct* buffer_;
    HeapStr name_;
};
