#pragma once
// Crash-log facade: the start indication and the satellite restart causes
// kept in /run across program restarts. The crash-log data and error log of
// other platforms are not collected here: those operations do nothing and
// answer 0.

#include <cstdio>

enum SatRestartCauseEnu : unsigned { SatRestartCauseUndef = 0 };
enum HdParamInfoEnum : unsigned { HdParamInfoUndef = 0 };
struct TgErI3pErrorRec;

class OsErrDeviceSynchFacadeC {
public:
    static void setStartIndication(unsigned value);
    static unsigned getStartIndication();  // 0 when missing or short
    static void setSatRestartOldCause(SatRestartCauseEnu cause);
    static void setSatRestartCause(SatRestartCauseEnu cause);
    static void setSatOfflineTrigger(SatRestartCauseEnu cause);
    static unsigned char getSatRestartOldCause();  // 0 when missing or empty
    static unsigned char getSatRestartCause();
    static unsigned char getSatOfflineTrigger();

    static void setSatRestartCauseForCrashlog(char const*) {}
    static void setNodeStatusForCrashlog(char const*) {}
    static void setMasterIpForCrashlog(unsigned) {}
    static void setLocalIpForCrashlog(unsigned, unsigned, unsigned) {}
    static void setDhcpEnabledForCrashlog(bool) {}
    static void setModuleInfoForCrashlog(char const*) {}
    static void setPbInfoForCrashlog(char const*, HdParamInfoEnum, unsigned) {}
    static void setCustomerIdStrForCrashlog(char const*) {}
    static void setCountryStrForCrashlog(char const*) {}
    static void setSalesChanStrForCrashlog(char const*) {}
    static void setProductStrForCrashlog(char const*) {}
    static char const* getNodeStatusForCrashlog() { return nullptr; }

    static void setStartIbus() {}
    static void setIbusStart(unsigned short) {}
    static void setIbusEnd(unsigned short) {}
    static void setInitIbus() {}
    static void setRegularCrash() {}
    static void msgLogInit() {}
    static void errInit() {}
    static void setErrMagicErrorLog(unsigned) {}
    static void setErrMsgLogIdx(unsigned short) {}
    static void handleNewError(TgErI3pErrorRec*, unsigned short const*, unsigned char) {}
    static void* getHandle() { return nullptr; }
    static unsigned getStartIbus() { return 0; }
    static void* getIbusPtr() { return nullptr; }
    static void* getIbusBuf() { return nullptr; }
    static unsigned short getIbusStart() { return 0; }
    static unsigned short getIbusEnd() { return 0; }
    static void* getIbusBufferEndPtr() { return nullptr; }
    static unsigned getInitIbus() { return 0; }
    static unsigned getErrLogEntryCnt() { return 0; }
    static unsigned short getErrMsgLogIdx() { return 0; }
    static bool getEarlyCrash() { return false; }
    static void* getErrLogEntry(unsigned char) { return nullptr; }
    static unsigned getErrorId(unsigned char) { return 0; }
    static unsigned getErrorSeverity(unsigned char) { return 0; }
    static void* getErrorDateTime(unsigned char) { return nullptr; }
    static unsigned long getErrorPcChain(unsigned char, unsigned char) { return 0; }
    static unsigned getErrorParam(unsigned char, unsigned char) { return 0; }
    static int writeIdentSec(FILE*, void*) { return 0; }
    static int writeErrorsSec(FILE*, void*) { return 0; }
    static int writeLoadModuleSec(FILE*) { return 0; }
};

// Start-up hook: every "[OSEL]" line of the layer goes to the ramlog.
void osErrInitOselErrorOutputDevice();
