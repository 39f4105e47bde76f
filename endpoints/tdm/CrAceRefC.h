#pragma once
// An endpoint pointer kept without registering it with the endpoint: it
// leads to the endpoint only while the endpoint still lives.

#include "CrAceC.h"

class CrAceRefC {
public:
    CrAceRefC() = default;
    CrAceRefC(CrAceC* ace) : myAceP(ace), myObjId(ace != nullptr ? ace->getUniquePerClassObjId() : 0) {}

    // Null once the endpoint is gone.
    CrAceC* get() const { return CrAcsC::stillExists(myAceP, myObjId) ? myAceP : nullptr; }
    // An endpoint was given, whether or not it still lives.
    bool kept() const { return myAceP != nullptr; }

private:
    CrAceC* myAceP = nullptr;
    unsigned myObjId = 0;
};
