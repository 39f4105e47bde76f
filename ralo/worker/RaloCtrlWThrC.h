#ifndef RALOCTRLWTHRC_H
#define RALOCTRLWTHRC_H

// A relay worker: 28 slots, each relaying the packets that arrive on one
// endpoint's UDP socket to the socket and peer of the endpoint it is
// connected to, SRTP-unprotected and -protected on the way as the two
// sides' ciphers say. Only thread commands on the control socket change
// the slots.

#include "RaloCtrlMainC.h"
#include "RaloCtrlWThrBatch.h"
#include "RaloCtrlWIfC.h"
#include "RaloCtrlWThrCmdS.h"
#include "RaloPayLoadC.h"
#include "RaloXOsSemaC.h"

#include <sys/select.h>

#include <cstdint>

// Taken around every call into the SRTP wrapper, by every worker.
extern RaloXOsSemaStaticC srtpLibSema;

// Side states.
constexpr char RaloWThrStatePlain = 'R';
constexpr char RaloWThrStateSrtpIn = 'I';
constexpr char RaloWThrStateSrtpOut = 'O';
// A side given a crypto text it cannot use: its packets are dropped, never
// relayed in clear.
constexpr char RaloWThrStateClosed = 'X';

struct RaloCtrlWThrSingleInstanceS {
    std::uint32_t endPointId;
    RaloCtrlWThrSideS recv;
    RaloPayLoadC* buffer;
    std::uint32_t packetsReceived;
    std::uint32_t bytesReceived;
    char recvState;
    void* inputContext;
    RaloCtrlWThrSideS send;
    std::uint32_t packetsSent;
    std::uint32_t bytesSent;
    char sendState;
    void* outputContext;
    void* timer;
};

class RaloCtrlWThrC : public RaloCtrlWIfC {
public:
    RaloCtrlWThrC();
    ~RaloCtrlWThrC() override;

    // The kinds 4 and 5 of the control-thread shell.
    static RaloCtrlWIfC* create(RaloCtrlMainTypeE kind);
    static void registerKinds();

    void SelIni(RaloCtrlMainC* own) override;
    void SelSet(RaloCtrlMainC* own) override;
    int SelIsP(RaloCtrlMainC* own) override;
    void SelIs0(RaloCtrlMainC* own) override;

    // One thread command; 1 after "ShutDown", -1 when none could be read.
    int IfCtrl(RaloCtrlSockC& control);
    // One receive-and-relay pass on a slot.
    void IfRecvonUdpSock(unsigned index, void* testData, int recvFlags = 0);
    // kind 's' relayed packet, 'N' NAT opening packet; the send result, or
    // -1 without a send socket.
    int IfSendonUdpSock(char kind, unsigned index, RaloCtrlWThrSingleInstanceS& slot, RaloPayLoadC* buffer);
    void initInstance(unsigned index, int traceFlag);
    void exitInstance(unsigned index);

private:
    void socketRecvStart(RaloCtrlSockC& control, RaloCtrlCmdThr1SocketRecvStartS* record, bool restart);
    void keySide(const char* direction, RaloCtrlWThrSideS& side, void* context, char* state, char secureState,
                 bool restart, unsigned index);
    void socketRecvStop(RaloCtrlSockC& control, RaloCtrlCmdThr1SocketRecvStopS* record);
    void natHoleShooting(const RaloCtrlCmdThr1SocketNatHoleShootingS* record);
    void counterRequest(RaloCtrlSockC& control, const RaloCtrlCmdThr1CounterRequestS* record);
    void answer(RaloCtrlSockC& control, RaloCtrlCmdS* record, std::uint32_t code);
    bool srtpPass(RaloCtrlWThrSingleInstanceS& slot, unsigned char* data, int* length);
    bool batchable(const RaloCtrlWThrSingleInstanceS& slot) const;
    void relayBatch(unsigned index);
    void sendBatch(RaloCtrlWThrSingleInstanceS& slot, unsigned count);
    void watch(int control);
    static bool commandsGone(int control);

    std::uint32_t threadNumber;
    RaloCtrlWThrSingleInstanceS slots[RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD];
    // The read set of the slots' sockets, rebuilt only when a slot changes.
    fd_set watched;
    int watchedCount;
    int watchedHighest;
    bool watchedStale;
    RaloCtrlWThrBatchS batch;
};

// "recvSocket=%4u sendSocket=%4u " with xxxx for -1; "?error?" when the
// text does not fit.
void RecvSendSocketToString(char* text, int size, int receiveSocket, int sendSocket);

#endif
