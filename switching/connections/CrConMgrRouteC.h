#pragma once
// A route between two nodes as the route manager gave it, with the
// waypoints built from its source and its destination side.

#include <cstdint>

class CrSwiSwiObjC;

using MrRouteTypeEnu = std::uint32_t;

class CrConMgrRouteC {
public:
    CrConMgrRouteC(unsigned short routeId, MrRouteTypeEnu type) : myRouteId(routeId), myRouteType(type) {}

    unsigned short getRouteId() const { return myRouteId; }
    MrRouteTypeEnu getRouteType() const { return myRouteType; }
    CrSwiSwiObjC* get1stWaypoint() const { return my1stWaypoint; }
    CrSwiSwiObjC* get2ndWaypoint() const { return my2ndWaypoint; }
    void set1stWaypoint(CrSwiSwiObjC* waypoint) { my1stWaypoint = waypoint; }
    void set2ndWaypoint(CrSwiSwiObjC* waypoint) { my2ndWaypoint = waypoint; }

private:
    unsigned short myRouteId;
    MrRouteTypeEnu myRouteType;
    CrSwiSwiObjC* my1stWaypoint = nullptr;
    CrSwiSwiObjC* my2ndWaypoint = nullptr;
};
