#include "CrDspTrace.h"

#include "DspSignals.h"

#include "CrMonSwiMonAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <cstdio>
#include <cstring>

bool sTracingEnabled = false;
bool dspTracingEnabled = false;

namespace {

const unsigned textBufferSize = 321;
const unsigned longestLine = 160;
const unsigned textOffset = 8;
const unsigned lineOverhead = 12;

struct LineS {
    char text[textBufferSize];
};

void format(LineS& line, const char* format, va_list args)
{
    vsnprintf(line.text, sizeof line.text, format, args);
    line.text[longestLine] = '\0';
}

void toDspMonitor(const LineS& line)
{
    const unsigned length = static_cast<unsigned>(strlen(line.text));
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(length + lineOverhead, DspMonTraceLineSig));
    if (sig == nullptr) return;
    memcpy(reinterpret_cast<char*>(sig) + textOffset, line.text, length + 1);
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_crDspMonProc, true);
}

void display(const char* fmt, va_list args)
{
    if (!crDspTracing()) return;
    LineS line;
    format(line, fmt, args);
    if (sTracingEnabled) CrMonSwiMonAsynchFacadeC::sendDspInfo(line.text);
    if (dspTracingEnabled) toDspMonitor(line);
}

}  // namespace

void CrDspSetCrTracing(bool on) { sTracingEnabled = on; }

void CrDspSetTracing(bool on) { dspTracingEnabled = on; }

void DISPLAY(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    display(fmt, args);
    va_end(args);
}

void DISPLAYERROR(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    display(fmt, args);
    va_end(args);
}

void crDspSendMonitorLine(const char* fmt, va_list args)
{
    LineS line;
    format(line, fmt, args);
    toDspMonitor(line);
}
