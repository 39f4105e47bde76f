#pragma once
// A mixer's party positions: the channel end each party's path handed
// over, its endpoint, and the count of positions whose end is defined.
// An endpoint is kept without registering with it and is used only while
// it still lives.

#include "CrAceRefC.h"
#include "CrConChannelEndC.h"

#include <vector>

class CrAcmPartiesC {
public:
    explicit CrAcmPartiesC(unsigned positions) : myChannelEnd(positions, CrConChannelEndC(0)), myAceP(positions) {}

    unsigned size() const { return unsigned(myChannelEnd.size()); }
    unsigned char count() const { return myNumOfParties; }
    CrConChannelEndC const& end(unsigned party) const { return myChannelEnd[party]; }
    CrAceC* ace(unsigned party) const { return myAceP[party].get(); }
    bool aceKept(unsigned party) const { return myAceP[party].kept(); }

    // The count rises only for a position that was free.
    void set(unsigned party, CrConChannelEndC const& end)
    {
        if (!myChannelEnd[party].isDefined()) ++myNumOfParties;
        myChannelEnd[party] = end;
    }
    void setAce(unsigned party, CrAceC* ace) { myAceP[party] = CrAceRefC(ace); }
    // The count falls only for a position that was held: a reset said
    // twice must not make a running conference look smaller than it is.
    void reset(unsigned party)
    {
        if (myChannelEnd[party].isDefined() && myNumOfParties != 0) --myNumOfParties;
        myChannelEnd[party] = CrConChannelEndC(0);
    }
    // Every position, also one above the count that a gap left behind.
    void resetAll()
    {
        for (unsigned party = 0; party < size(); ++party) {
            myChannelEnd[party] = CrConChannelEndC(0);
            myAceP[party] = CrAceRefC();
        }
        myNumOfParties = 0;
    }

private:
    unsigned char myNumOfParties = 0;
    std::vector<CrConChannelEndC> myChannelEnd;
    std::vector<CrAceRefC> myAceP;
};
