#pragma once
// An intruder breaks into a two way: the two way is taken down and the
// intrusion mixer joins intrudee (party 0), peer (1) and intruder (2).

#include "CrConConnectionC.h"

class CrAcmIntrusionC;

class CrConConnIntrusionC : public CrConConnectionC {
public:
    explicit CrConConnIntrusionC(CrConConnTwoWayC const* twoWay);
    ~CrConConnIntrusionC() override;

    // Deletes the two way on success; leaves it rebuilt with the caller
    // otherwise.
    bool create(CrConErrorC& result, CrConConnTwoWayC* twoWay, CrAceC* intruder, CrAceC* intrudee);
    bool activate(CrConErrorC& result) override;
    bool deactivate(CrConErrorC& result) override;
    void display() override;
    void cleanup() { releaseParties(); }

private:
    CrAcmIntrusionC* myIntrusion = nullptr;
};

// The other endpoint of the two way than the given one.
CrAceC* crcon__peerOf(CrConConnTwoWayC const* twoWay, CrAceC const* ace);
// The dump lines of both intrusion kinds: intruder, intrudee, peer.
void crcon__displayIntrusion(CrConConnectionC const& connection);
// The events and texts both intrusion kinds share.
extern const CrConConnectionC::FeatureTextsS crcon__intrusionTexts;
