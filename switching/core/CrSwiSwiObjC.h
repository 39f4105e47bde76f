#pragma once
// One switched port and channel of the exchange. A port of this node has an
// endpoint that does the media work; a port of another node has none, and
// what concerns it goes to that node's switching process.

#include "ArNodeIdC.h"
#include "ArSigSwitchProcessIdEnu.h"
#include "ConnectionEnum.h"
#include "CrIPInformationC.h"
#include "SmPortInterfaceTypeC.h"
#include "SmPortReferenceC.h"

class CrAceC;
class CrConErrorC;

class CrSwiSwiObjC {
public:
    // Port reference 4094 names this node's own objects; any other port's
    // node is asked from the system manager.
    static constexpr unsigned short localObjectsPortRef = 4094;

    CrSwiSwiObjC(SmPortReferenceC const& portRef, unsigned channel, SmPortInterfaceTypeC const& portType);
    CrSwiSwiObjC(CrSwiSwiObjC const&) = delete;
    CrSwiSwiObjC& operator=(CrSwiSwiObjC const&) = delete;
    // The endpoint lives by its link count; nothing is released here.
    virtual ~CrSwiSwiObjC();

    virtual void configureIP(CrIPInformationC const& info) { myIpInfo = info; }
    virtual void setLocal(bool local) { myLocal = local; }
    virtual void setNodeId(ArNodeIdC& node) { myNodeId = node; }
    virtual bool getIPInfo(CrIPInformationC& info) const
    {
        info = myIpInfo;
        return true;
    }
    virtual bool setConnectionType(CrConErrorC& result, ConnectionEnum type) const;

    SmPortReferenceC getPortRef() const { return myPortRef; }
    SmPortReferenceC getPhysPortRef() const { return myPhysPortRef; }
    unsigned getChannel() const { return myChannel; }
    unsigned getPhysChannel() const { return myPhysChannel; }
    SmPortInterfaceTypeC getPortType() const { return myPortType; }
    bool getLocal() const { return myLocal; }
    CrAceC* getAcePtr() const { return myAceP; }
    ArNodeIdC getNodeId() const { return myNodeId; }

    void setPhysPortRef(SmPortReferenceC const& portRef) { myPhysPortRef = portRef; }
    void setPhysChannel(unsigned channel) { myPhysChannel = channel; }
    void setAcePtr(CrAceC* ace) { myAceP = ace; }

    void incShareCtr() { ++myShareCtr; }
    // False once no holder is left.
    bool decShareCtr() { return --myShareCtr > 0; }
    unsigned char getShareCtr() const { return myShareCtr; }

    void setOnHold() { myOnHold = true; }
    void clearOnHold() { myOnHold = false; }
    bool isOnHold() const { return myOnHold; }

    void setDtmfReceiver(SmPortReferenceC const& portRef, unsigned channel, ArSigSwitchProcessIdEnu process,
                         SmPortReferenceC const& portRef2, unsigned channel2, bool flag1, bool flag2);
    void clearDtmfReceiver();
    bool isDtmfReceiverActive() const { return myDtmfRecActive; }
    void getDtmfRecData(unsigned short& portRef, unsigned& channel, ArSigSwitchProcessIdEnu& process,
                        unsigned short& portRef2, unsigned& channel2, bool& flag1, bool& flag2) const;

private:
    SmPortReferenceC myPortRef;
    SmPortReferenceC myPhysPortRef;
    unsigned myChannel;
    unsigned myPhysChannel;
    SmPortInterfaceTypeC myPortType;
    bool myLocal;
    CrAceC* myAceP = nullptr;
    ArNodeIdC myNodeId;
    unsigned char myShareCtr = 1;
    bool myOnHold = false;
    bool myDtmfRecActive;
    unsigned short myDtmfRecPortRef;
    unsigned myDtmfRecChannel;
    ArSigSwitchProcessIdEnu myDtmfRecProcId;
    unsigned short myDtmfRecPortRef2;
    unsigned myDtmfRecChannel2;
    bool myDtmfRecFlag1;
    bool myDtmfRecFlag2;
    CrIPInformationC myIpInfo;
};
