#pragma once
// The ordinary path over one channel of two H8M slots. An endpoint that
// transmits on an H8M slot of its own hands that slot to the channel as the
// slot of its end, and gets it back when its transmit direction goes.

#include "CrConConnPathC.h"

class CrConChannelC;

class CrConConnPathH8MH8M8Bit : public CrConConnPathC {
public:
    CrConConnPathH8MH8M8Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2);
    ~CrConConnPathH8MH8M8Bit() override;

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

    CrConChannelC* getConnChannel() const { return myConnChannel; }

    bool handOverH8mTxTimeslotFromLeftEndToPath();
    bool handOverH8mTxTimeslotFromRightEndToPath();
    void handOverH8mTxTimeslotFromPathToLeftEnd();
    void handOverH8mTxTimeslotFromPathToRightEnd();

protected:
    CrConConnPathH8MH8M8Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2, char const* name);
    CrConChannelC* myConnChannel = nullptr;

    CrConChannelEndC channelEnd(bool left) const override;
    bool handOverToPath(bool left) override;
    void handOverToEnd(bool left) override;
    bool endToPath(bool left);
    void pathToEnd(bool left);
    // The guards every operation but the disconnects starts with.
    bool missingPartyOrChannel(unsigned place) const;
};
