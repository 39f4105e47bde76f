// The route ids of a request offered to its IP phones and trunks: a port
// whose media the route concerns takes it, and the connection's manager
// sees only what is left.

#include "CrSwiMgrC.h"

#include "CrSwiSwiObjC.h"

void CrSwiMgrC::offerRoutes(CrConErrorC& result, std::uint32_t nodeId, CrSwiSwiObjC* a, CrSwiSwiObjC* b,
                            unsigned short& route1, unsigned short& route2)
{
    if (mySatellite) return;
    for (unsigned short* route : {&route1, &route2}) {
        if (*route == 0) continue;
        // Both ports are asked, whichever takes it.
        bool taken = connectIpPhone(result, *a, *route, nodeId, CrT38DirectionUndef);
        if (b != nullptr && connectIpPhone(result, *b, *route, nodeId, CrT38DirectionUndef)) taken = true;
        if (taken) *route = 0;
    }
}

void CrSwiMgrC::bindRoutes(CrConErrorC& result, std::uint32_t nodeId, unsigned short& route1, unsigned short& route2)
{
    for (unsigned short* route : {&route1, &route2})
        if (*route != 0 && bindIpEndpointToNode(result, *route, nodeId)) *route = 0;
}
