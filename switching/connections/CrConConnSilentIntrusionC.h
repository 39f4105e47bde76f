#pragma once
// An intruder listens to a two way without being heard: the two way keeps
// running on its slots, which the intrudee's and the peer's mixer paths
// only name through channels of their own.

#include "CrConConnectionC.h"

class CrAcmIntrusionC;
class CrConChannelC;

class CrConConnSilentIntrusionC : public CrConConnectionC {
public:
    explicit CrConConnSilentIntrusionC(CrConConnTwoWayC const* twoWay);
    // The two way is left alone.
    ~CrConConnSilentIntrusionC() override;

    // The two way stays with the caller, untouched, on failure.
    bool create(CrConErrorC& result, CrConConnTwoWayC* twoWay, CrAceC* intruder, CrAceC* intrudee);
    bool activate(CrConErrorC& result) override;
    bool deactivate(CrConErrorC& result) override;
    void display() override;
    // The parties and the two channels go; no slot is given back.
    void cleanup();

    CrConConnTwoWayC* getTwoWayConP() const { return myTwoWayConP; }

private:
    // The party's channel copies the end of the two way's channel that its
    // path class gives; false for a path whose slots cannot be shared.
    bool shareChannel(CrConConnTwoWayC const* twoWay, unsigned char party, CrConChannelC*& channel);
    void releaseChannels();

    CrAcmIntrusionC* myIntrusion = nullptr;
    CrConConnTwoWayC* myTwoWayConP = nullptr;
    CrConChannelC* myPeerChannelP = nullptr;
    CrConChannelC* myIntrudeeChannelP = nullptr;
};
