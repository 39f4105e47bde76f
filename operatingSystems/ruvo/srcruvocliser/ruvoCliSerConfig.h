#pragma once
// Kernel configuration: the working directory and its subdirectories, the
// one-value files of the configuration directory with their example twins,
// the configuration log and the derived file names. Text values are null
// when unset; the names are formed by ruvoCliSerConfig__init.

#include <cstdint>

extern const char* ruvoCliSerConfig__WhoAmI;
extern int32_t iAmTheServer;
extern const char* ruvoCliSerConfig__LogDir;
extern const char* ruvoCliSerConfig__ConfigDir;
extern const char* ruvoCliSerConfig__MemmoryDir;
extern const char* ruvoCliSerConfig__LibStatDir;
extern const char* ruvoCliSerConfig__CliSerPrint;
extern const char* ruvoCliSerConfig__CliSerPrintOutputFile;
extern const char* ruvoCliSerConfig__CliSerPrintOutputFile2;
extern const char* ruvoCliSerConfig__CliSerPrintOutputFileThreadInfos;
extern int32_t ruvoCliSerConfig__callersUid;  // stored by the caller before init

extern const char* ruvoCliSerConfig__ServerBindToIpV4Addr;
extern uint16_t ruvoCliSerConfig__ServerBindToPortNo;
extern const char* ruvoCliSerConfig__SerLinxBindToIpV4Addr;
extern uint16_t ruvoCliSerConfig__SerLinxBindToPortNo;
extern const char* ruvoCliSerConfig__ClientConnectToIpV4Addr;
extern uint16_t ruvoCliSerConfig__ClientConnectToPortNo;
extern uint32_t ruvoCliSerConfig__ClientConnectTimeOut;
extern uint32_t ruvoCliSerConfig__ClientConnectIfDownAction;  // 0 none, 1 abort, 2 exit, 3 SIGTERM, 4 SIGKILL
extern const char* ruvoCliSerConfig__UdsFileName;             // "?": the server has no UDS listener
extern int32_t ruvoCliSerConfig__fifoSchedPriority;

// iAmServer 1 for the server, 0 for a client; name null to take the thread's
// name; func (may be null) runs once the working directory is settled.
// Returns 0, or 2 when the server cannot enter its working directory.
int ruvoCliSerConfig__init(int32_t iAmServer, const char* name, void (*func)());

// Re-reads the print-channel file, at most once a minute.
void ruvoCliSerConfig__dynamicRead();
