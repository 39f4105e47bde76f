#pragma once
// One media endpoint of brol: commands record what is asked for, and a
// reconciliation (handleNewData) brings the working side - socket, receive
// unit, worker slot - in line with it.

#include "RaloCtrlCmdS.h"
#include "RaloObjIdC.h"

#include <cstdint>

class RaloCoreC;
class RaloEndPointIpDataC;
class RaloEndPointUdpC;

// The first difference of two ciphers: 1 suite, 2 key length, 3 salt
// length, 4 a key byte, 5 a salt byte; 0 when equal.
int checkIfSecureDateChanged(const RaloCtrlIpOpenOneWayDataCipher& a, const RaloCtrlIpOpenOneWayDataCipher& b);

class RaloEndPointC : public RaloObjIdC {
public:
    RaloEndPointC(std::uint32_t portRef, std::uint32_t channel);
    ~RaloEndPointC() override;

    void newInit();
    void resetIncomingData();
    void setIncomingAllTrue();
    void setIpData(RaloEndPointIpDataC** local, RaloEndPointIpDataC** remote);
    void setIpRx(const RaloCtrlIpOpenOneWayDataCipher& cipher);
    void setIpTx(const RaloCtrlIpOpenOneWayDataCipher& cipher);
    void clrIpRx();
    void clrIpTx();
    void clrIpData();
    void setObjIdTarget(RaloEndPointC* target);
    void clrObjIdTarget(RaloEndPointC* target);
    void setworkingEndPointObjIdTarget(RaloEndPointC* target);
    void handleNewData(RaloCoreC& core);
    void handleNewData2(RaloCoreC& core);
    void handletestData(RaloCoreC& core, void* data);

    std::uint32_t getPortRef() const { return portRef; }
    std::uint32_t getChannel() const { return channel; }
    RaloEndPointUdpC* getUdp() const { return workingEpUdpPtr; }
    RaloEndPointC* getWorkingTarget() const { return workingEndPointObjIdTarget; }
    RaloEndPointC* getWorkingSource() const { return workingEndPointObjIdSource; }
    RaloEndPointC* getConnectSource() const { return connectObjIdSource; }
    // Drops every link to an endpoint about to be deleted; true when its
    // working target was that endpoint.
    bool forget(RaloEndPointC* gone);

private:
    void traceFlags(const char* step) const;
    void dropEqualRequests();
    bool takeLocalAddress(RaloCoreC& core);
    void takeTarget();
    void sendRecord(RaloCoreC& core);

    std::uint32_t portRef;
    std::uint32_t channel;
    unsigned char NewIpRxOn;
    unsigned char NewIpTxOn;
    unsigned char NewLocalIpData;
    unsigned char NewRemoteIpData;
    unsigned char NewEndPointObjIdTarget;
    unsigned char ipRxOn;
    unsigned char ipTxOn;
    RaloEndPointIpDataC* incomingLocalIpPtr;
    RaloEndPointIpDataC* incomingRemoteIpPtr;
    RaloEndPointC* incomingEndPointObjIdTarget;
    RaloEndPointC* workingEndPointObjIdTarget;
    unsigned char targetChanged;
    RaloEndPointC* workingEndPointObjIdSource;
    RaloEndPointUdpC* workingEpUdpPtr;
    RaloEndPointC* connectObjIdTarget;
    RaloEndPointC* connectObjIdSource;
    RaloCtrlIpOpenOneWayDataCipher txDataCipher;
    RaloCtrlIpOpenOneWayDataCipher rxDataCipher;
};
