#pragma once
// The connection object of one per-node part of a connection: what every
// kind shares, the party map of the kinds with a mixer, and the refusals of
// the operations a kind does not offer.

#include "ConnectionEnum.h"
#include "CrAceRefC.h"
#include "CrConErrorC.h"
#include "SwitchMonRecords.h"

#include <initializer_list>
#include <map>

class CrAceC;
class CrAcmC;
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
    // The texts of the kinds that turn a two way into a feature.
    struct FeatureTextsS {
        SwitchMonConnsEnu activateEvent;
        SwitchMonConnsEnu deactivateEvent;
        char const* alreadyActive;
        char const* allocateFailed;
        char const* connectFailed;
        char const* notActive;
        char const* deallocateFailed;
        // The deactivate event only once the state is right.
        bool eventAfterCheck;
    };
    // The texts of a kind made from two endpoints joined by a mixer.
    struct PairTextsS {
        char const* noPath;
        char const* notActivated;
        char const* notErased;
        // An activation that failed names both endpoints.
        bool namesParties;
    };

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
    void traceEvent(SwitchMonConnsEnu event, unsigned short objId1 = 0, unsigned short objId2 = 0,
                    unsigned value1 = 0) const;
    void traceError(char const* format, unsigned value = 0) const;
    // activate on an active object, deactivate on an inactive one.
    void wrongState(CrConErrorC& result, char const* text) const;

    // The lowest party index from first on that no party holds.
    unsigned char lowestFreeParty(unsigned char first) const;
    // A new party record of the endpoint and its path under the index.
    void storeParty(unsigned char party, CrAceC* ace, CrConConnPathC* path);
    // Each party in ascending index allocated and connected both ways (the
    // party listenOnly only receiving); a failure releases every party.
    bool activateFeature(CrConErrorC& result, FeatureTextsS const& texts, unsigned char listenOnly);
    bool deactivateFeature(CrConErrorC& result, FeatureTextsS const& texts);
    // A path of the mixer for each endpoint under its index (0 up); false
    // when one cannot be made, with the paths made so far deleted.
    bool storeMixerParties(CrAcmC* mixer, std::initializer_list<CrAceC*> aces);

    // The record of a party that is being added and has no path yet; an
    // earlier entry of the same endpoint stays.
    void dropNewParty(unsigned char party);
    // Every party's path disconnected, deallocated and deleted, every party
    // record dropped; the mixer stays.
    void releaseParties();
    // At the end of a kind with a mixer: the event, the parties deactivated
    // when active, each path deleted (after its disconnect when asked) and
    // every party record dropped.
    void endParties(SwitchMonConnsEnu event, bool disconnectFirst);
    // Parties 0 and 1 on the mixer, then the kind's own activate.
    bool createParties(CrConErrorC& result, CrAcmC* mixer, CrAceC* ace1, CrAceC* ace2, PairTextsS const& texts);
    // A party joins the mixer under the index (when there is room): its path
    // allocated and connected, both ways or only towards the party; on
    // failure the party is gone again, with the texts' trace.
    bool joinMixer(CrConErrorC& result, CrAcmC* mixer, unsigned char party, bool room, CrAceC* ace, bool listenOnly,
                   char const* noPath, char const* notConnected);
    // The refusal of a party operation: error, type, id and the endpoint.
    bool refuseParty(CrConErrorC& result, CrConErrorC::SwitchingError error, CrAceC const* ace) const;

    unsigned myConnId;
    bool myActive = false;
    ConnectionEnum myConnType = ConnectionUndef;
    PartyMap myAcePaths;
};

// The object id of an endpoint that is still there, else 0.
unsigned short crcon__objId(CrAceRefC const& ace);
unsigned short crcon__objId(CrAceC const* ace);
// An error report 'E' of the connection objects (node undefined).
void crcon__connReport(unsigned short code, unsigned p1);
