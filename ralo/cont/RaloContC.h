#pragma once
// The front end of the media proxy: serves brol's requests of family 0xE2
// through RaloCtrlC, answers them when the call-back thread posts the
// manager's results, drives the one-second heartbeat and takes the system
// manager's QoS setting and the switch monitor's acknowledgements.

#include "CrMonSwiMonAsynchObserverC.h"
#include "SmSysAsynchObserverC.h"

#include "oseltimeout.h"

#include <cstdarg>

class RaloContC : public CrMonSwiMonAsynchObserverC, public SmSysAsynchObserverC {
public:
    RaloContC();
    ~RaloContC() override = default;

    void hdlTraceAck() override;
    void handleStartupComplete() override;
    void handleUpdateQoSSettings(const ArUpdateQoSSettingsS& settings) override;

    bool handleSig(SigRec*& sig);

    static void swimonPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void monitorTraceFunc(const char* text);

private:
    void startProxy();
    void startRaloHeartBeat(unsigned count);
    void createCallBackThread();
    void handleHeartBeat(SigRec* sig);
    void handleRequest(SigRec*& sig, unsigned sender);
    void setEnable(SigRec* sig, unsigned sender);
    void getRunTimeData(unsigned sender);
    void serveCommand(SigRec* sig, unsigned sender);
    void openOneWay(SigRec* sig, unsigned sender, bool send);
    void commandDone(SigRec* sig, unsigned sender);
    void reportState();
    void traceTime();

    bool swiMonTracing_ = true;
    OseTmoCancelInfo heartBeat_{};
};
