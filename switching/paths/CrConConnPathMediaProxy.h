#pragma once
// IP phones whose media runs through the media proxy: the endpoints get the
// undefined channel end and the proxy is told which two RTP ports to join.
// Its commands wait for the proxy's answer.

#include "CrConConnPathC.h"

class CrConConnPathMediaProxy : public CrConConnPathC {
public:
    CrConConnPathMediaProxy(unsigned connId, CrAceC* ace1, CrAceC* ace2);
    ~CrConConnPathMediaProxy() override;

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

private:
    using CommandFn = bool (*)(unsigned, unsigned, unsigned, unsigned);
    // The command with the first party's media port first when firstIs1.
    bool command(CommandFn send, bool firstIs1, char const* note) const;
};
