#pragma once
// What the two-way and the one-way connection share: two endpoints joined
// by one path, created, activated and deactivated the same way; each kind
// gives its events, texts and the path operations of its direction.

#include "CrConConnectionC.h"

class CrConConnPairC : public CrConConnectionC {
public:
    // Deletes the path; the endpoints are not touched.
    ~CrConConnPairC() override;

    CrConConnPathC* getConnPath() const { return myConnPathP; }
    // The first and the second endpoint; null once gone.
    CrAceC* getAce1() const { return myAce1P.get(); }
    CrAceC* getAce2() const { return myAce2P.get(); }

    // The events and texts of one kind.
    struct KindS {
        SwitchMonConnsEnu createEvent;
        SwitchMonConnsEnu activateEvent;
        SwitchMonConnsEnu deactivateEvent;
        char const* allocateFailed;
        char const* activateFailed;
        char const* alreadyActive;
        char const* connectFailed;
        char const* alreadyInactive;
    };

protected:
    CrConConnPairC(unsigned connId, ConnectionEnum type, KindS const& kind);

    bool createPair(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2);
    bool activatePair(CrConErrorC& result);
    bool deactivatePair(CrConErrorC& result);
    void displayPair(char const* kindName) const;
    void deletePath();

    virtual bool connectPath(CrConErrorC& result) = 0;
    virtual void disconnectPath(CrConErrorC& result) = 0;

    CrAceRefC myAce1P;
    CrAceRefC myAce2P;
    CrConConnPathC* myConnPathP = nullptr;

private:
    KindS const& myKind;
};
