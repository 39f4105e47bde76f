#pragma once
// A connection's pair of H8M slots: the left end reads the first and writes
// the second, the right end the other way round. The channel owns whatever
// slot it holds, allocated or adopted from an endpoint, and gives it back
// when it goes.

#include "CrConChannelEndC.h"
#include "CrConTimeSlotC.h"

class CrConErrorC;

class CrConChannelC {
public:
    CrConChannelC() = default;
    explicit CrConChannelC(unsigned connId);
    CrConChannelC(CrConChannelC const&) = delete;
    CrConChannelC& operator=(CrConChannelC const&) = delete;
    virtual ~CrConChannelC();

    virtual bool allocate(CrConErrorC& result, unsigned connId);
    virtual bool allocateLeftChannelEnd(CrConErrorC& result, unsigned connId);
    virtual bool allocateRightChannelEnd(CrConErrorC& result, unsigned connId);
    virtual void free(unsigned connId);
    virtual void freeLeftChannelEnd(unsigned connId);
    virtual void freeRightChannelEnd(unsigned connId);
    // The slot has passed to an endpoint: forgotten, not released.
    virtual void setUndefLeftChannelEnd(unsigned connId);
    virtual void setUndefRightChannelEnd(unsigned connId);
    virtual void move(unsigned connId, CrConChannelC& target);

    // Adopt a slot an endpoint transmitted on as the one that end writes.
    bool setLeftChannelEnd(unsigned const& connId, CrConTimeSlotC const& slot);
    bool setRightChannelEnd(unsigned const& connId, CrConTimeSlotC const& slot);
    bool set(unsigned const& connId, CrConTimeSlotC const& leftWrites, CrConTimeSlotC const& rightWrites);

    CrConChannelEndC leftChannelEnd() const;
    CrConChannelEndC rightChannelEnd() const;
    bool isDefined() const { return myConnectionId != 0; }

protected:
    // 'E' 20218 with the channel's and the given id when they differ.
    void checkOwner(unsigned connId) const;
    void releaseSlots();

    CrConTimeSlotC myRightToLeftTimeslot;
    CrConTimeSlotC myLeftToRightTimeslot;
    unsigned myConnectionId = 0;

private:
    bool allocateEnd(CrConErrorC& result, unsigned connId, CrConTimeSlotC& slot);
    bool adoptEnd(unsigned connId, CrConTimeSlotC const& given, CrConTimeSlotC& slot);
    void freeEnd(unsigned connId, CrConTimeSlotC& slot, CrConTimeSlotC const& other);
};

// 'E' 20218 of the channels and paths (node 65535).
void crConChannelReport(unsigned p1, unsigned p2, unsigned p3);
