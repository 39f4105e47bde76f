#include "CrSwiSwiObjContainerC.h"

#include "CrAceC.h"
#include "CrConErrorC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <cstdio>

CrSwiSwiObjContainerC& CrSwiSwiObjContainerC::getInstance()
{
    static CrSwiSwiObjContainerC* instance = new CrSwiSwiObjContainerC;
    return *instance;
}

std::uint64_t CrSwiSwiObjContainerC::key(SmPortReferenceC const& portRef, unsigned channel)
{
    return std::uint64_t(static_cast<unsigned short>(portRef)) << 32 | channel;
}

void CrSwiSwiObjContainerC::storeSwitchObject(SmPortReferenceC const& portRef, unsigned channel, CrSwiSwiObjC* object)
{
    myObjects.emplace(key(portRef, channel), object);
}

CrSwiSwiObjC* CrSwiSwiObjContainerC::findSwitchObject(SmPortReferenceC const& portRef, unsigned channel) const
{
    auto found = myObjects.find(key(portRef, channel));
    return found == myObjects.end() ? nullptr : found->second;
}

bool CrSwiSwiObjContainerC::findSwitchObject(CrConErrorC& result, SmPortReferenceC const& portRef, unsigned channel,
                                             CrSwiSwiObjC*& object) const
{
    object = findSwitchObject(portRef, channel);
    if (object != nullptr) return true;
    result.setError(CrConErrorC::ObjNotFound);
    result.setPortRefChannel1(portRef, channel);
    return false;
}

bool CrSwiSwiObjContainerC::findSwitchObjectWithPhysPref(SmPortReferenceC const& physPortRef, unsigned physChannel,
                                                         CrSwiSwiObjC*& object) const
{
    for (auto const& entry : myObjects)
        if (entry.second->getPhysPortRef() == physPortRef && entry.second->getPhysChannel() == physChannel) {
            object = entry.second;
            return true;
        }
    return false;
}

void CrSwiSwiObjContainerC::removeSwitchObject(SmPortReferenceC const& portRef, unsigned channel)
{
    myObjects.erase(key(portRef, channel));
}

void CrSwiSwiObjContainerC::dumpObject(unsigned short objId) const
{
    char text[64];
    for (auto const& entry : myObjects) {
        CrSwiSwiObjC const* object = entry.second;
        snprintf(text, sizeof text, "Ace pRef:%03u,%u   node:%3u ", unsigned(static_cast<unsigned short>(object->getPortRef())),
                 unsigned(entry.first & 0xFFFFFFFF), unsigned(static_cast<unsigned short>(object->getNodeId())));
        CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
        if (object->getAcePtr() != nullptr)
            object->getAcePtr()->display();
        else
            CrMonSwiMonAsynchFacadeC::sendDump(
                HeapStr(object->getLocal() ? "    is local but has no acePtr !!!" : "    ace is remote"));
    }
    if (objId == 0xFFFF) {
        snprintf(text, sizeof text, "%d objects found", int(myObjects.size()));
        CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
    } else if (myObjects.empty()) {
        snprintf(text, sizeof text, "ObjId %d not found", int(objId));
        CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
    }
}
