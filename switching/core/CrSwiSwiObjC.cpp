#include "CrSwiSwiObjC.h"

#include "CrSwiAsynchProxyC.h"

#include "CrAceC.h"
#include "SmAllAsynchFacadeC.h"

namespace {

ArNodeIdC nodeOf(SmPortReferenceC const& portRef)
{
    if (portRef == CrSwiSwiObjC::localObjectsPortRef) return CrSwiAsynchProxyC::getLocalNodeId();
    return SmAllAsynchFacadeC::sendAndWaitGetNodeId(portRef);
}

}  // namespace

CrSwiSwiObjC::CrSwiSwiObjC(SmPortReferenceC const& portRef, unsigned channel, SmPortInterfaceTypeC const& portType)
    : myPortRef(portRef),
      myPhysPortRef(portRef),
      myChannel(channel),
      myPhysChannel(channel),
      myPortType(portType),
      myNodeId(nodeOf(portRef))
{
    myLocal = myNodeId == CrSwiAsynchProxyC::getLocalNodeId();
    clearDtmfReceiver();
}

CrSwiSwiObjC::~CrSwiSwiObjC() { myAceP = nullptr; }

bool CrSwiSwiObjC::setConnectionType(CrConErrorC& result, ConnectionEnum type) const
{
    return myAceP == nullptr || myAceP->setConnectionType(result, type);
}

void CrSwiSwiObjC::setDtmfReceiver(SmPortReferenceC const& portRef, unsigned channel, ArSigSwitchProcessIdEnu process,
                                   SmPortReferenceC const& portRef2, unsigned channel2, bool flag1, bool flag2)
{
    myDtmfRecActive = true;
    myDtmfRecPortRef = portRef;
    myDtmfRecChannel = channel;
    myDtmfRecProcId = process;
    myDtmfRecPortRef2 = portRef2;
    myDtmfRecChannel2 = channel2;
    myDtmfRecFlag1 = flag1;
    myDtmfRecFlag2 = flag2;
}

void CrSwiSwiObjC::clearDtmfReceiver()
{
    setDtmfReceiver(SmPortReferenceC(0), 0xFFFF, ArSigSwitchProcessDefault, SmPortReferenceC(0), 0xFFFF, false, false);
    myDtmfRecActive = false;
}

void CrSwiSwiObjC::getDtmfRecData(unsigned short& portRef, unsigned& channel, ArSigSwitchProcessIdEnu& process,
                                  unsigned short& portRef2, unsigned& channel2, bool& flag1, bool& flag2) const
{
    portRef = myDtmfRecPortRef;
    channel = myDtmfRecChannel;
    process = myDtmfRecProcId;
    portRef2 = myDtmfRecPortRef2;
    channel2 = myDtmfRecChannel2;
    flag1 = myDtmfRecFlag1;
    flag2 = myDtmfRecFlag2;
}
