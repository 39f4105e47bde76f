#pragma once
// How a DECT port driver joins its channel's half of the port to a
// connection slot, one direction at a time: upstream is the handset's
// speech from the port into a slot, downstream a slot to the port.

class CrConErrorC;
class CrConTimeSlotC;

class CrAceDectSwiDeviceC {
public:
    explicit CrAceDectSwiDeviceC(unsigned short ownerId) : myOwnerId(ownerId) {}
    CrAceDectSwiDeviceC(CrAceDectSwiDeviceC const&) = delete;
    CrAceDectSwiDeviceC& operator=(CrAceDectSwiDeviceC const&) = delete;
    virtual ~CrAceDectSwiDeviceC() = default;

    virtual bool connectUpstream(CrConErrorC& error, CrConTimeSlotC const& slot) = 0;
    virtual bool connectDownstream(CrConErrorC& error, CrConTimeSlotC const& slot) = 0;
    virtual void disconnectUpstream() = 0;
    virtual void disconnectDownstream() = 0;

    bool upstreamConnected() const { return myUpstreamConnected; }
    bool downstreamConnected() const { return myDownstreamConnected; }

protected:
    unsigned short myOwnerId;
    bool myUpstreamConnected = false;
    bool myDownstreamConnected = false;
};
