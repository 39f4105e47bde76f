#pragma once
// Two IP phones that carry the media between them themselves: no channel,
// each gets the undefined channel end.

#include "CrConConnPathC.h"

class CrConConnPathIpDirect : public CrConConnPathC {
public:
    CrConConnPathIpDirect(unsigned connId, CrAceC* ace1, CrAceC* ace2);
    ~CrConConnPathIpDirect() override;

    bool connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    void disconnect(CrConErrorC& result) override;
    void disconnectSend(CrConErrorC& result) override;
    void disconnectReceive(CrConErrorC& result) override;
    bool allocate(CrConErrorC& result) override;
    bool deallocate(CrConErrorC& result) override;
    bool removeAceWriteAccess(CrAceC* ace) override;
    bool removeAceReadAccess(CrAceC* ace) override;
    bool restoreAceReadAccess(CrAceC* ace) override;
    bool restoreAceWriteAccess(CrAceC* ace) override;
    bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign, CrAceC* sender) override;
    bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender) override;
};
