// The container of analog endpoints and the switch monitor's dumps.

#include "CrSwiMgrC.h"

#include "CrAceFactoryC.h"
#include "CrSwiSwiObjContainerC.h"

#include "CrAceAnalogC.h"
#include "CrConMgrC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <cstdio>

namespace {

void dump(char const* text) { CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text)); }

bool noCountry(SmCountryEnum country) { return static_cast<unsigned char>(country) == SmCountryEnum::Undef; }

}  // namespace

void CrSwiMgrC::createInAnalogContainer(SmPortReferenceC const& portRef, CrAceAnalogC*& ace, SmCountryEnum country)
{
    CrAceFactoryC& factory = CrAceFactoryC::getInstance();
    ace = noCountry(country) ? factory.createAnalog(portRef) : factory.createAnalog(portRef, country);
    if (ace != nullptr) myAnalogContainer.emplace(static_cast<unsigned short>(portRef), ace);
}

bool CrSwiMgrC::findInAnalogContainer(SmPortReferenceC const& portRef, CrAceAnalogC*& ace) const
{
    ace = nullptr;
    auto entry = myAnalogContainer.find(static_cast<unsigned short>(portRef));
    if (entry == myAnalogContainer.end()) return false;
    ace = entry->second;
    return true;
}

void CrSwiMgrC::removeFromAnalogContainer(SmPortReferenceC const& portRef)
{
    myAnalogContainer.erase(static_cast<unsigned short>(portRef));
}

void CrSwiMgrC::getAceAnalog(SmPortReferenceC const& portRef, CrAceAnalogC*& ace, SmCountryEnum country)
{
    if (!findInAnalogContainer(portRef, ace)) {
        createInAnalogContainer(portRef, ace, country);
        return;
    }
    if (ace->isTerminalFskPacketRunningAutonomous()) {
        delete ace;
        removeFromAnalogContainer(portRef);
        createInAnalogContainer(portRef, ace, country);
        if (ace == nullptr) return;
    }
    if (!noCountry(country)) ace->setCountry(country);
}

void CrSwiMgrC::dumpConnection(std::uint32_t id) const
{
    char head[64];
    if (id == 0) {
        if (myConnections.empty()) dump("no active connections");
        for (auto const& entry : myConnections) {
            if (entry.second == nullptr) continue;
            snprintf(head, sizeof head, "%08x : ", entry.first);
            HeapStr text(head);
            entry.second->dumpConnection(text, false);
            CrMonSwiMonAsynchFacadeC::sendDump(text);
        }
        return;
    }
    auto entry = myConnections.find(id);
    if (entry == myConnections.end()) {
        snprintf(head, sizeof head, "selected connection with id:%06x not found", id);
        dump(head);
        return;
    }
    if (entry->second == nullptr) return;
    snprintf(head, sizeof head, "connection %08x : ", id);
    HeapStr text(head);
    entry->second->dumpConnection(text, true);
    CrMonSwiMonAsynchFacadeC::sendDump(text);
}

void CrSwiMgrC::dumpConnectionId() const
{
    if (myClientConnIds.empty()) {
        dump("no connection id's available");
        return;
    }
    dump("Brol-ID    Client-ID");
    char line[32];
    for (auto const& entry : myClientConnIds) {
        snprintf(line, sizeof line, "%08x   %08x", entry.first, entry.second);
        dump(line);
    }
}

void CrSwiMgrC::dumpAnalogObject() const
{
    dump("Objects from Analogue Container :");
    char line[48];
    for (auto const& entry : myAnalogContainer) {
        snprintf(line, sizeof line, "Ace pRef:%03u,0", unsigned(entry.first));
        dump(line);
        if (entry.second != nullptr && CrSwiSwiObjContainerC::getInstance().findSwitchObject(entry.first, 0) == nullptr)
            entry.second->display();
    }
    snprintf(line, sizeof line, "%d analogue objects found", int(myAnalogContainer.size()));
    dump(line);
}

void CrSwiMgrC::testConnection() const
{
    if (tracingEnabled()) dump("not implemented!!");
}
