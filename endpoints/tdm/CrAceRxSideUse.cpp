// Several functions of the endpoint may feed the port at once, each taking
// the receive side from the connection. Whatever the order they stop in,
// only the last one gives it back, so that a connection does not reach the
// port while another function still plays toward it.

#include "CrAceC.h"

#include "CrAceHooks.h"
#include "MyAceResourcesC.h"

bool CrAceC::feedsPort() const
{
    MyAceResourcesC const& res = *myResourcesP;
    return res.myToneConnected || myDtmfToReceiveActive || res.myFskModulator.isValid() ||
           res.myDualToneAlertSigGen.isValid() || myMfToneActive;
}

void CrAceC::giveBackRxSide()
{
    MyAceResourcesC& res = *myResourcesP;
    if (feedsPort()) return;
    res.myRxSideTaken = false;
    if (res.myReadAccessId != 0) crace__hooks().restoreAceReadAccess(res.myReadPath, this);
}
