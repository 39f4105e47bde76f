#pragma once
// A state of the connection managers: one stateless instance per class
// serves every manager; all connection data comes in the context. The base
// refuses what a state does not allow, and carries the operations that
// build, change and delete one per-node part, here or by command to the
// part's node.

#include "CrConErrorC.h"
#include "ConnectionEnum.h"
#include "SwitchMonRecords.h"

class ArNodeIdC;
class CrConMgrContextC;
class CrConMgrIntranodeConC;
class CrConMgrNodeC;
class CrConMgrRouteC;
class CrConMgrStateMachineC;
class CrIPInformationC;
class CrSwiSwiObjC;
struct GetRouteRespRec;
struct SigRec;

class CrConMgrStateC {
public:
    CrConMgrStateC(CrConMgrStateC const&) = delete;
    CrConMgrStateC& operator=(CrConMgrStateC const&) = delete;

    using Mgr = CrConMgrStateMachineC;
    using Ctx = CrConMgrContextC;

    virtual bool twoWay(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const;
    virtual bool oneWay(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const;
    virtual bool startOneWay(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& source) const;
    virtual bool startTwoWay(CrConErrorC& result, Mgr* mgr, Ctx* context) const;
    virtual bool announcement(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const;
    virtual bool addObject(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const;
    virtual bool removeObject(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& object) const;
    virtual bool close(Mgr* mgr, Ctx* context) const;
    virtual bool hold(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned connId, CrSwiSwiObjC* holder) const;
    virtual bool retrieve(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId, bool flag) const;
    virtual bool externalHold(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned connId,
                              CrSwiSwiObjC& object) const;
    virtual bool externalRetrieve(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const;
    virtual bool startIntrusion(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& intruder,
                                CrSwiSwiObjC& target, unsigned short routeId, bool silent) const;
    virtual bool stopSilentIntrusion(CrConErrorC& result, Mgr* mgr, Ctx* context) const;
    virtual bool startCallWaiting(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& object) const;
    virtual bool stopCallWaiting(CrConErrorC& result, Mgr* mgr, Ctx* context) const;
    virtual bool activate(CrConErrorC& result, Mgr* mgr, Ctx* context) const;
    virtual bool deactivate(CrConErrorC& result, Mgr* mgr, Ctx* context) const;
    virtual bool startConferenceTone(CrConErrorC& result, Mgr* mgr, Ctx* context) const;
    virtual char const* getStateName() const { return "StateUndef    "; }

    void changeState(Mgr* mgr, CrConMgrStateC const* state) const;

    // To the switching process of the node; the signal is gone afterwards.
    // True only when the record still holds no error.
    bool sendSignalToNode(CrConErrorC& result, SigRec** sig, ArNodeIdC const& node) const;
    // The route manager's answer, or null with the result set; the caller
    // frees it.
    GetRouteRespRec* getRouteInfo(CrConErrorC& result, unsigned short routeId, unsigned connId) const;
    // The route noted in the context with its two waypoints, both built. A
    // failure undoes nothing.
    bool connectWemRoute(CrConErrorC& result, Ctx* context, unsigned short routeId) const;
    bool buildWaypointOnNode(CrConErrorC& result, CrSwiSwiObjC* waypoint) const;
    // Leaves the switch object, its endpoint and its registry entry for a
    // later route over the same port.
    void deleteWaypoint(Ctx* context, CrSwiSwiObjC const* waypoint) const;
    // A half-built connection undone on one node: its parts go, and the
    // waypoint when given; the route and the other node's waypoint stay.
    void rollBack(Ctx* context, CrConMgrNodeC const* node, CrSwiSwiObjC const* waypoint) const;

    bool connectIntraTwoWay(CrConErrorC& result, Ctx* context, CrConMgrNodeC const* node, CrSwiSwiObjC* a,
                            CrSwiSwiObjC* b) const;
    bool connectIntraOneWay(CrConErrorC& result, Ctx* context, CrConMgrNodeC const* node, CrSwiSwiObjC* talker,
                            CrSwiSwiObjC* listener) const;
    bool connectIntraAnnouncement(CrConErrorC& result, Ctx* context, CrConMgrNodeC const* node, CrSwiSwiObjC* source,
                                  CrSwiSwiObjC* listener) const;
    bool addSwiObjToIntra(CrConErrorC& result, Ctx* context, CrSwiSwiObjC* object) const;
    bool removeSwiObjFromIntra(CrConErrorC& result, Ctx* context, CrConMgrIntranodeConC* part,
                               CrSwiSwiObjC const* object) const;
    bool startIntraConferenceTone(CrConErrorC& result, Ctx const* context, CrConMgrIntranodeConC* part) const;
    bool startIntraIntrusion(CrConErrorC& result, Ctx const* context, CrConMgrIntranodeConC* part,
                             CrSwiSwiObjC* intruder, CrSwiSwiObjC const* target, bool silent) const;
    bool stopIntraSilentIntrusion(CrConErrorC& result, Ctx* context, CrConMgrIntranodeConC* part) const;
    bool startIntraCallWaiting(CrConErrorC& result, Ctx const* context, CrConMgrIntranodeConC* part,
                               CrSwiSwiObjC* object) const;
    bool stopIntraCallWaiting(CrConErrorC& result, Ctx const* context, CrConMgrIntranodeConC* part) const;
    bool intraActivate(CrConErrorC& result, Ctx const* context, CrConMgrIntranodeConC const* part) const;
    bool intraDeactivate(CrConErrorC& result, Ctx const* context, CrConMgrIntranodeConC const* part) const;
    // Uses a result of its own: nothing reaches the caller.
    void deleteIntraConnection(Ctx* context, CrConMgrIntranodeConC* part) const;

protected:
    CrConMgrStateC() = default;
    ~CrConMgrStateC() = default;

    bool notAllowed(CrConErrorC& result, Ctx const* context) const;
    // Error 44 with the text (given the endpoint count) unless the context
    // has exactly two endpoints.
    bool hasTwoEndpoints(CrConErrorC& result, Ctx const* context, char const* text) const;
    void deleteAllParts(Ctx* context) const;
    // From a one way or an announcement: the first part goes and a two way
    // between the two endpoints is built (text: the endpoint count follows).
    bool startTwoWayAgain(CrConErrorC& result, Mgr* mgr, Ctx* context, char const* text) const;
    CrSwiSwiObjC* lastEndpoint(Ctx* context) const;
    // A party joins the part on its node.
    bool joinPart(CrConErrorC& result, Ctx* context, CrSwiSwiObjC* party) const;
    CrConMgrRouteC* findRoute(Ctx* context, unsigned short routeId) const;
    // The object leaves its part; the context still lists it. A part left
    // with a waypoint only goes, and with it the route and the waypoint's
    // partner in the part on the other node. The failure texts begin with
    // failed.
    bool removeFromParts(CrConErrorC& result, Ctx* context, CrSwiSwiObjC& object, char const* failed) const;
    void deleteAllWaypoints(Ctx* context) const;
    // Of the context's two waypoints, the one on the object's node (else the
    // second) and the other one.
    CrSwiSwiObjC* nearWaypoint(Ctx* context, CrSwiSwiObjC const* object) const;
    CrSwiSwiObjC* farWaypoint(Ctx* context, CrSwiSwiObjC const* object) const;
    // The first endpoint with the waypoint near it on its node, the second
    // with the far one on its node; the first part goes again when the
    // second cannot be made.
    bool twoWayAcrossNodes(CrConErrorC& result, Ctx* context) const;
    // Error 44 for the connection on this node.
    bool routeFailure(CrConErrorC& result, Ctx const* context) const;
    // The first two endpoints as ports 1 and 2 of the result.
    void nameEnds(CrConErrorC& result, Ctx* context) const;
    // connectWemRoute, naming the ends when it fails.
    bool connectRouteOrNameEnds(CrConErrorC& result, Ctx* context, unsigned short routeId) const;

private:
    struct IntraKindS;
    bool connectIntra(CrConErrorC& result, Ctx* context, CrConMgrNodeC const* node, CrSwiSwiObjC* a,
                      CrSwiSwiObjC* b, IntraKindS const& kind) const;
    bool intraSwitch(CrConErrorC& result, Ctx const* context, CrConMgrIntranodeConC const* part, bool on) const;
    bool leaveOverRoute(CrConErrorC& result, Ctx* context, CrConMgrIntranodeConC* part, CrSwiSwiObjC* waypoint,
                        char const* failed) const;
    // The silent intruder leaves the part and the context; one from another
    // node takes its own part there, the route and both waypoints along.
    void dropSilentIntruder(Ctx* context, CrConMgrIntranodeConC* part, CrSwiSwiObjC* last) const;
    bool buildRoute(CrConErrorC& result, Ctx* context, GetRouteRespRec const& answer) const;
    struct RouteSideTextsS;
    // The waypoint of one side of the route, given its IP details and built;
    // null with the result set when it cannot be.
    CrSwiSwiObjC* routeWaypoint(CrConErrorC& result, Ctx* context, unsigned short portRef, unsigned channel,
                                unsigned short routeId, CrIPInformationC const& info,
                                RouteSideTextsS const& texts) const;
    // An IP media endpoint for a waypoint on this node.
    bool makeWaypointEndpoint(CrConErrorC& result, CrSwiSwiObjC* waypoint) const;
};

// A connection command of 56 bytes for the part's node: part id at 16, the
// physical ports of a and b (when given) at 20 to 32.
SigRec* crcon__partCommand(unsigned sigNo, unsigned partId, CrSwiSwiObjC const* a, CrSwiSwiObjC const* b);
