#pragma once
// The connection object of one per-node part of a connection: what every
// kind shares, the party map of the kinds with a mixer, and the refusals of
// the operations a kind does not offer.

#include "ConnectionEnum.h"
#include "CrAceRefC.h"
#include "CrConErrorC.h"
#include "SwitchMonRecords.h"

#include <map>

class CrAceC;
class CrConConnPathC;
class CrConConnTwoWayC;
class CrConConnConferenceC;
class CrConConnCallWaitingC;

class CrConConnectionC {
public:
    // One party: its endpoint and the path from it to the mixer (owned; null
    // while the party is being added).
    struct AcePathS {
        CrAceRefC aceP;
        CrConConnPathC* pathP = nullptr;
    };
    using PartyMap = std::map<unsigned char, AcePathS*>;
    using iterator = PartyMap::iterator;

    explicit CrConConnectionC(unsigned connId);
    CrConConnectionC(CrConConnectionC const&) = delete;
    CrConConnectionC& operator=(CrConConnectionC const&) = delete;
    virtual ~CrConConnectionC() = default;

    virtual bool create(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2);
    virtual bool create(CrConErrorC& result, CrConConnTwoWayC* twoWay, CrAceC* ace);
    virtual bool create(CrConErrorC& result, CrConConnConferenceC*& conference, CrAceC* ace);
    virtual bool create(CrConErrorC& result, CrConConnTwoWayC* twoWay, CrAceC* ace1, CrAceC* ace2, bool flag);
    virtual bool create(CrConErrorC& result, CrConConnCallWaitingC* callWaiting);
    virtual bool addParty(CrConErrorC& result, CrAceC* ace);
    virtual bool removeParty(CrConErrorC& result, CrAceC* ace);
    virtual bool activate(CrConErrorC& result) = 0;
    virtual bool deactivate(CrConErrorC& result) = 0;
    virtual void display();

    ConnectionEnum type() const { return myConnType; }
    unsigned connId() const { return myConnId; }
    bool isActive() const { return myActive; }

    static bool tracingEnabled();
    static void setTracing(bool on);

    // Parties in ascending index; an endpoint that is gone reads as null.
    CrAceC* getSwitchObject(unsigned char party) const;
    CrAceC* getFirstSwitchObject(iterator& it);
    CrAceC* getNextSwitchObject(iterator& it);
    bool storeAcePath(unsigned char party, AcePathS* acePath);
    bool eraseFromList(CrAceC const* ace);

protected:
    // Only while tracing is on.
    void traceEvent(SwitchMonConnsEnu event, unsigned short objId1 = 0, unsigned short objId2 = 0) const;
    void traceError(char const* format, unsigned value = 0) const;
    // activate on an active object, deactivate on an inactive one.
    void wrongState(CrConErrorC& result, char const* text) const;

    unsigned myConnId;
    bool myActive = false;
    ConnectionEnum myConnType = ConnectionUndef;
    PartyMap myAcePaths;
};

// The object id of an endpoint that is still there, else 0.
unsigned short crcon__objId(CrAceRefC const& ace);
