#pragma once
// The path between two endpoints that both own a slot on an H2M highway:
// two DSP simple connects copy each endpoint's slot into the other's, so
// neither needs an H8M slot. The endpoints' sides are connected with ends
// of this connection whose slots are undefined.

#include "CrConConnPathC.h"
#include "CrDspResourceIdC.h"

class CrConConnPathH2MH2M8Bit : public CrConConnPathC {
public:
    CrConConnPathH2MH2M8Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2);
    ~CrConConnPathH2MH2M8Bit() override;

    bool connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    void disconnectSend(CrConErrorC& result) override;
    void disconnectReceive(CrConErrorC& result) override;
    bool allocate(CrConErrorC& result) override;
    bool deallocate(CrConErrorC& result) override;
    bool removeAceWriteAccess(CrAceC* ace) override;
    bool removeAceReadAccess(CrAceC* ace) override;
    bool restoreAceReadAccess(CrAceC* ace) override;
    bool restoreAceWriteAccess(CrAceC* ace) override;
    bool setRxTs(CrAceC* ace, CrConTimeSlotC& slot) override;
    bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign, CrAceC* sender) override;
    bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender) override;
    bool getPeerH2MHwTs(CrAceC* ace, unsigned char& highway, unsigned char& slot) override;

protected:
    // Both simple connects, the trace record of that kind first; with
    // failure notes or without.
    bool takeSimpleConnects(unsigned record, bool noted);
    // One direction; halves: the endpoints' slots are 4-bit halves, each
    // copied in its own mode (and the pointers and partner types are left
    // alone).
    bool connectOneWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId, bool send, bool halves);

    CrDspResourceIdC myTxSimpleConnectId;
    CrDspResourceIdC myRxSimpleConnectId;

private:
    CrDspResourceIdC& simpleConnectOf(bool send) { return send ? myTxSimpleConnectId : myRxSimpleConnectId; }
    void disconnectOneWay(CrConErrorC& result, bool send);
    // The simple connect of a direction disconnected, if it was connected.
    void stopOneWay(bool send);
    void releaseSimpleConnects();
};
