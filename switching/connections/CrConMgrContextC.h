#pragma once
// Everything one connection consists of: its endpoints and waypoints (switch
// objects of the registry, never owned here), the nodes taking part, the
// per-node parts and the routes between nodes. Each first/next pair keeps
// its cursor here, so a nested first restarts an outer loop and a removal
// invalidates it.

#include "CrConMgrIntranodeConC.h"
#include "CrConMgrNodeC.h"
#include "CrConMgrRouteC.h"

#include "CrConErrorC.h"
#include "SmPortReferenceC.h"

#include <cstddef>
#include <map>
#include <vector>

class HeapStr;

class CrConMgrContextC {
public:
    explicit CrConMgrContextC(unsigned connId) : myConnId(connId) {}
    ~CrConMgrContextC();
    CrConMgrContextC(CrConMgrContextC const&) = delete;
    CrConMgrContextC& operator=(CrConMgrContextC const&) = delete;

    unsigned getConnId() const { return myConnId; }
    std::size_t getNumOfEndpoints() const { return myEndpoints.size(); }
    std::size_t getNumOfWaypoints() const { return myWaypoints.size(); }
    unsigned char getNumOfNodes() const { return static_cast<unsigned char>(myNodes.size()); }
    unsigned char getNumOfConns() const { return static_cast<unsigned char>(myIntranodeCons.size()); }

    bool createEndpointSwiObj(CrConErrorC& result, CrSwiSwiObjC* object);
    // The registry's object of that port, made and stored there when it has
    // none, listed as a waypoint; null when its node cannot count it.
    CrSwiSwiObjC* createWaypointSwiObj(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel,
                                       SmPortInterfaceTypeC const& portType);
    void storeEndpointSwiObj(CrSwiSwiObjC* object) { myEndpoints.push_back(object); }
    void storeWaypointSwiObj(CrSwiSwiObjC* object) { myWaypoints.push_back(object); }
    // Endpoints first, then waypoints; by port reference and channel.
    CrSwiSwiObjC* findSwitchObject(SmPortReferenceC const& portRef, unsigned channel) const;
    CrSwiSwiObjC* getSwiObj(SmPortReferenceC const& portRef, unsigned channel) const
    {
        return findSwitchObject(portRef, channel);
    }
    bool isWaypointSwiObj(SmPortReferenceC const& portRef, unsigned channel) const;
    void removeEndpointSwiObj(SmPortReferenceC const& portRef, unsigned channel);
    void removeWaypointSwiObj(SmPortReferenceC const& portRef, unsigned channel);
    // Uncounts the object on its node (the node entry stays) and unlists it.
    void deleteSwitchObject(SmPortReferenceC const& portRef, unsigned channel, bool waypoint);
    // Every mention of an object that is being deleted goes: from the lists,
    // the node's count, the parts and the routes.
    void forgetSwiObj(CrSwiSwiObjC const* object);

    CrSwiSwiObjC* getFirstEndpoint();
    CrSwiSwiObjC* getNextEndpoint();
    CrSwiSwiObjC* getFirstWaypoint();
    CrSwiSwiObjC* getNextWaypoint();
    CrConMgrNodeC* getFirstNode();
    CrConMgrNodeC* getNextNode();
    CrConMgrIntranodeConC* getFirstIntranodeCon();
    CrConMgrIntranodeConC* getNextIntranodeCon();
    CrConMgrRouteC* getFirstRoute();
    CrConMgrRouteC* getNextRoute();

    CrConMgrNodeC* createNode(ArNodeIdC const& nodeId, CrSwiSwiObjC* object);
    CrConMgrNodeC* getNode(ArNodeIdC const& nodeId) const;
    void removeNode(ArNodeIdC const& nodeId);

    // The part gets the first free id of connection id + 1 to + 254,
    // written back into id; null (id unchanged) when all are taken.
    CrConMgrIntranodeConC* createIntranodeCon(unsigned& id);
    void deleteIntranodeCon(unsigned id);
    CrConMgrIntranodeConC* getIntranodeConFromSwiObj(CrSwiSwiObjC const* object);

    CrConMgrRouteC* createRoute(unsigned short routeId, MrRouteTypeEnu type);
    void deleteRoute(unsigned short routeId);
    CrConMgrRouteC* getRouteFromWaypoint(CrSwiSwiObjC const* object);

    // The counts and, detailed, every part with its switch objects.
    void dump(HeapStr& out, char const* stateName, bool detailed) const;

private:
    // Counts the object on its node, making the node on first use.
    bool countOnNode(CrConErrorC& result, CrSwiSwiObjC* object, char const* what);
    void dumpSwiObj(HeapStr& out, CrSwiSwiObjC const* object) const;

    unsigned myConnId;
    std::vector<CrSwiSwiObjC*> myEndpoints;
    std::vector<CrSwiSwiObjC*> myWaypoints;
    std::size_t myWaypointIter = 0;
    std::size_t myEndpointIter = 0;
    std::map<unsigned short, CrConMgrNodeC*> myNodes;
    std::map<unsigned short, CrConMgrNodeC*>::iterator myNodeIter = myNodes.end();
    std::map<unsigned, CrConMgrIntranodeConC*> myIntranodeCons;
    std::map<unsigned, CrConMgrIntranodeConC*>::iterator myIntranodeIter = myIntranodeCons.end();
    std::map<unsigned short, CrConMgrRouteC*> myRoutes;
    std::map<unsigned short, CrConMgrRouteC*>::iterator myRouteIter = myRoutes.end();
};
