#include "CrConMgrNodeC.h"

#include "CrSwiAsynchProxyC.h"

CrConMgrNodeC::CrConMgrNodeC(ArNodeIdC const& nodeId)
    : myNodeId(nodeId), myLocal(nodeId == CrSwiAsynchProxyC::getLocalNodeId())
{
}
