#include "MaMonTracerC.h"

#include "MaMonTracerSignals.h"

#include "ArTypData.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "oselappname.h"

#include <cstdio>

namespace {

const unsigned formatSize = 256;

}  // namespace

MaMonTracerC::MaMonTracerC(bool timeStamps)
    : on_(false), destination_(0), timeStamps_(timeStamps), newLinePending_(false), buffering_(false), buffer_(nullptr)
{
}

MaMonTracerC::~MaMonTracerC() { arLibDataFreeBuf(buffer_); }

void MaMonTracerC::switchMonTracerOn(unsigned int destination)
{
    destination_ = destination;
    on_ = true;
}

void MaMonTracerC::switchMonTracerOff()
{
    on_ = false;
    destination_ = 0;
}

void MaMonTracerC::monitor(HeapStr const& text)
{
    if (!on_)
        return;
    HeapStr line(name_);
    if (newLinePending_) {
        newLinePending_ = false;
        line += "\r\n";
    }
    if (timeStamps_) {
        unsigned int const ms = OsLibDeviceSynchFacadeC::getMsSinceMidnight();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d: ", static_cast<int>(ms / 3600000),
                      static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
        line += stamp;
    }
    HeapStr body(text);
    unsigned short length = body.currLen();
    while (length > 0 && static_cast<unsigned char>(body[static_cast<unsigned short>(length - 1)]) < 33)
        --length;
    body.removeLast(static_cast<unsigned short>(body.currLen() - length));
    line += body;
    line += "\r\n";
    monitorWriteRaw(line);
}

void MaMonTracerC::monitor(char const* format, ...)
{
    va_list args;
    va_start(args, format);
    monitor(format, args);
    va_end(args);
}

void MaMonTracerC::monitor(char const* format, va_list args)
{
    if (!on_)
        return;
    char text[formatSize];
    std::vsnprintf(text, sizeof text, format, args);
    monitor(HeapStr(text));
}

void MaMonTracerC::monitor(unsigned char const* data, unsigned short length, char const* format, ...)
{
    va_list args;
    va_start(args, format);
    monitor(data, length, format, args);
    va_end(args);
}

void MaMonTracerC::monitor(unsigned char const* data, unsigned short length, char const* format, va_list args)
{
    if (!on_)
        return;
    char text[formatSize];
    std::vsnprintf(text, sizeof text, format, args);
    // A long text cuts the hex part: the line is at most formatSize bytes.
    char line[formatSize];
    int written = 0;
    if (data == nullptr) {
        written = std::snprintf(line, sizeof line, "%s: length= %d: {null}", text, length);
    } else {
        char hex[hexDumpBytes * 3 + 1] = "";
        unsigned short const shown = length < hexDumpBytes ? length : hexDumpBytes;
        for (unsigned short i = 0; i < shown; ++i)
            std::snprintf(hex + i * 3, 4, "%02X ", data[i]);
        written = std::snprintf(line, sizeof line, "%s: length= %d: %s", text, length, hex);
    }
    if (written < 0)
        return;
    monitor(HeapStr(line));
}

void MaMonTracerC::printBoldMode() { monitorWriteRaw(HeapStr("\033[1m")); }

void MaMonTracerC::printNormalMode() { monitorWriteRaw(HeapStr("\033[0m")); }

void MaMonTracerC::printInverseMode() { monitorWriteRaw(HeapStr("\033[7m")); }

void MaMonTracerC::disableBufferingMode()
{
    buffering_ = false;
    if (buffer_ != nullptr && buffer_->dataLen > 0)
        sendBuffer();
    arLibDataFreeBuf(buffer_);
}

void MaMonTracerC::monitorWriteRaw(HeapStr const& text)
{
    if (!on_ || destination_ == 0)
        return;
    if (osLibUserMode() == 1 && OsLibDeviceSynchFacadeC::sameProcId(destination_, OsLibDeviceSynchFacadeC::getCurrentPid()))
        return;
    if (!buffering_) {
        sendText(text);
        return;
    }
    if (buffer_ == nullptr)
        buffer_ = arLibDataAllocBuf(bufferCapacity);
    if (buffer_ == nullptr)
        return;
    if (buffer_->dataLen + text.currLen() < buffer_->maxLen) {
        buffer_->append(text);
        return;
    }
    sendBuffer();
    sendText(text);
}

void MaMonTracerC::sendText(HeapStr const& text)
{
    ArTypDataStruct* signal = arLibDataAllocBuf(text, 0);
    if (signal == nullptr)
        return;
    signal->sigNo = MaMonSigTraceText;
    OsLibDeviceSynchFacadeC::send(&signal, destination_);
    arLibDataFreeBuf(signal);
}

void MaMonTracerC::sendBuffer()
{
    buffer_->sigNo = MaMonSigTraceText;
    OsLibDeviceSynchFacadeC::send(&buffer_, destination_);
    arLibDataFreeBuf(buffer_);
}
