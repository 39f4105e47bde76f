#pragma once
// The manager thread's worker interface (control-thread kind 3): it owns
// the endpoints and the core distribution, executes the container's
// commands one at a time and answers them into the reply queue, takes the
// relay workers' answers and reads the debug console's lines.

#include "RaloCoreC.h"
#include "RaloCtrlMainC.h"
#include "RaloCtrlWIfC.h"

#include <atomic>

class RaloEndPointListC;

// Raised by the container when the proxy is enabled: the manager reads
// ralo.ini again before its next command.
extern std::atomic<int> RaloCtrlWManC__readIniFile;

class RaloCtrlWManC : public RaloCtrlWIfC {
public:
    RaloCtrlWManC();
    ~RaloCtrlWManC() override;

    // Kind 3 here, kinds 4 and 5 from the relay workers.
    static void registerKinds();
    static RaloCtrlWIfC* create(RaloCtrlMainTypeE kind);

    void SelIni(RaloCtrlMainC* own) override;
    void SelSet(RaloCtrlMainC* own) override;
    int SelIsP(RaloCtrlMainC* own) override;
    void SelIs0(RaloCtrlMainC* own) override;

    int CtrlSend(RaloCtrlSockC* socket, const RaloCtrlCmdS* record);
    int IfCtrl(RaloCtrlSockC* own);
    int IfCtrlWithSocket(int descriptor);
    void IfCtrlWorkForCmd(RaloCtrlSockC* socket, RaloCtrlCmdS* record);

    void setCtrlSocket(int descriptor);
    void clrCtrlSocket(int descriptor);
    void chkCtrlSocket();

    static void incWaitForThreadAnswer();
    static void decWaitForThreadAnswer();
    static void workForConInput(int console, char* text, int length);
    // A start or restart record went to a worker; its answer 201 follows.
    static void startSent();

    RaloCoreC& getCore() { return core; }
    int getWaitForThreadAnswer() const { return waitForThreadAnswer; }
    static RaloCtrlWManC* getManager();
    static RaloEndPointListC* getEndPointList();

private:
    void ipOpenOneWay(RaloCtrlSockC* socket, RaloCtrlCmdS* record);
    void ipCloseOneWay(RaloCtrlSockC* socket, RaloCtrlCmdS* record);
    void connectEndPoints(RaloCtrlSockC* socket, RaloCtrlCmdS* record);
    void counterData(RaloCtrlCmdS* record);
    void recvStopped(RaloCtrlCmdS* record);
    void answer(RaloCtrlSockC* socket, const RaloCtrlCmdS* record);

    int waitForThreadAnswer;
    RaloCtrlMainC* relay;
    RaloCoreC core;
    int watchSocketsCount;
    int* watchSocketsPtr;
};
