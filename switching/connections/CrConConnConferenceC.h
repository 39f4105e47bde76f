#pragma once
// Two to six parties who all hear each other through a conference mixer;
// made from two endpoints or from a two way that a third party joins.

#include "CrConConnectionC.h"

class CrAcmConferenceC;

class CrConConnConferenceC : public CrConConnectionC {
public:
    static const unsigned char maxParties = 6;

    explicit CrConConnConferenceC(unsigned connId);
    explicit CrConConnConferenceC(CrConConnTwoWayC const* twoWay);
    ~CrConConnConferenceC() override;

    using CrConConnectionC::create;
    bool create(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2) override;
    // The two way's parties and a third; the two way is deleted on success
    // and rebuilt with the caller otherwise.
    bool create(CrConErrorC& result, CrConConnTwoWayC* twoWay, CrAceC* third) override;
    bool addParty(CrConErrorC& result, CrAceC* ace) override;
    bool removeParty(CrConErrorC& result, CrAceC* ace) override;
    bool activate(CrConErrorC& result) override;
    bool deactivate(CrConErrorC& result) override;
    void display() override;

    bool startTone(CrConErrorC& result);
    unsigned char confSize() const { return mySize; }

private:
    // Analog trunks reload their line attenuation from who else takes part.
    void updateAnalogParties();
    bool hasParty(CrAceC const* ace);

    CrAcmConferenceC* myConference = nullptr;
    unsigned char mySize = 2;
};
