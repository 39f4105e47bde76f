// Where a trace record's line goes: the tracer channel, the open session
// and the trace files.

#include "CrMonSwitchMonC.h"

#include "CrMonQueueC.h"
#include "CrMonTraceLevels.h"
#include "CrMonTraceText.h"
#include "CrMonTracerManagerC.h"

std::string crmon__procName(unsigned pid) { return CrMonSwitchMonC::getProcName(pid).cstr(); }

HeapStr CrMonSwitchMonC::getProcName(unsigned pid)
{
    char name[128] = "";
    if (!OsLibDeviceSynchFacadeC::getProcessIdName(pid, name) || name[0] == '\0') return HeapStr("??PROCESS??");
    return HeapStr(name);
}

void CrMonSwitchMonC::showSwitchAction(SigRec* record)
{
    const bool rolling = crMonTracerManager != nullptr && crMonTracerManager->isRollingTraceOn();
    const bool toFile = getTraceIsActive(CrMonLevelTraceToFile);
    if (!rolling && crActiveMonitor == nullptr && !toFile) return;
    std::string text;
    unsigned char channel = 0;
    if (!crmon__traceLine(record, OsLibDeviceSynchFacadeC::bufSize(&record), text, channel)) return;
    const HeapStr line(text.c_str());
    if (crMonTracerManager != nullptr) crMonTracerManager->monitor(channel, line);
    if (crActiveMonitor != nullptr) {
        crActiveMonitor->print(line);
        crActiveMonitor->printLn();
    }
    if (toFile) CrMonQueueC::getInstance().addToQueue(line);
}
