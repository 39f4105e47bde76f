#include "CrSwiMgrC.h"

#include "CrSwiAsynchProxyC.h"

#include "CrConMgrC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <cstdarg>
#include <cstdio>

std::uint32_t CrSwiMgrC::ourConnectionIdCtr = 0;
std::atomic<bool> CrSwiMgrC::sTracingEnabled{false};
std::atomic<bool> CrSwiMgrC::staMediaProxyUseOn{false};

namespace {

const std::uint32_t connectionIdStep = 256;

void swiMgrError(char const* text)
{
    if (CrSwiMgrC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwiMgrError(HeapStr(text));
}

}  // namespace

CrSwiMgrC::CrSwiMgrC(unsigned) : mySatellite(CrSwiAsynchProxyC::localNodeIsSatellite()) {}

void CrSwiMgrC::mediaProxyUseOn(bool on)
{
    staMediaProxyUseOn = on;
    OsLibDeviceSynchFacadeC::ramlogPrintf(on ? "  CrSwiMgrC::mediaProxyUseOn(true);" : "  CrSwiMgrC::mediaProxyUseOn(false);");
}

bool CrSwiMgrC::allocateConnectionId(CrConErrorC& result, std::uint32_t& id, ConnectionMap::iterator& entry)
{
    if (mySatellite) {
        if (!myConnections.emplace(id, nullptr).second) {
            swiMgrError("Failed to allocate ConnectionId");
            result.setError(CrConErrorC::NoConnTableEntries);
            return false;
        }
    } else {
        const std::uint32_t start = ourConnectionIdCtr;
        for (;;) {
            ourConnectionIdCtr += connectionIdStep;
            if (ourConnectionIdCtr == start) {
                swiMgrError("Failed to allocate ConnectionId");
                result.setError(CrConErrorC::NoConnTableEntries);
                return false;
            }
            if (myConnections.emplace(ourConnectionIdCtr, nullptr).second) break;
        }
        id = ourConnectionIdCtr;
    }
    entry = myConnections.find(id);
    return true;
}

bool CrSwiMgrC::freeConnectionId(CrConErrorC& result, std::uint32_t id)
{
    auto entry = myConnections.find(id);
    if (entry == myConnections.end()) {
        swiMgrError("Failed to free connection");
        result.setError(CrConErrorC::ConnIdNotFound);
        return false;
    }
    return freeConnectionId(result, entry);
}

bool CrSwiMgrC::freeConnectionId(CrConErrorC& result, ConnectionMap::iterator entry)
{
    if (entry == myConnections.end()) {
        swiMgrError("Failed to free connection");
        result.setError(CrConErrorC::ConnIdNotFound);
        return false;
    }
    delete entry->second;
    myConnections.erase(entry);
    return true;
}

void CrSwiMgrC::storeConnId(std::uint32_t id, std::uint32_t clientId)
{
    if (!myClientConnIds.emplace(id, clientId).second) swiMgrError("Failed to store the client connection id");
    if (!tracingEnabled()) return;
    char text[80];
    snprintf(text, sizeof text, "Client connection id: %.8x, Brol connection id: %.8x", clientId, id);
    CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr(text));
}

bool CrSwiMgrC::getClientConnId(std::uint32_t id, std::uint32_t& clientId) const
{
    clientId = 0;
    auto entry = myClientConnIds.find(id);
    if (entry == myClientConnIds.end()) return false;
    clientId = entry->second;
    return true;
}

bool CrSwiMgrC::getBrolConnId(std::uint32_t clientId, std::uint32_t& id) const
{
    id = 0;
    for (auto const& entry : myClientConnIds)
        if (entry.second == clientId) {
            id = entry.first;
            return true;
        }
    return false;
}

void CrSwiMgrC::removeClientConnId(std::uint32_t clientId)
{
    for (auto entry = myClientConnIds.begin(); entry != myClientConnIds.end(); ++entry)
        if (entry->second == clientId) {
            if (tracingEnabled()) {
                char text[80];
                snprintf(text, sizeof text, "Client connection id: %.8x, Brol connection id: %.8x", clientId,
                         entry->first);
                CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr(text));
            }
            myClientConnIds.erase(entry);
            return;
        }
}

bool CrSwiMgrC::sendSigToRemoteNode(CrConErrorC& result, SigRec*& sig, ArNodeIdC const& node) const
{
    if (OsLnhDeviceSynchFacadeC::osLnhSend(&sig, node, OsLnh_crSwiContProc, true)) return true;
    result.setError(CrConErrorC::LinkHandlerFailure);
    return false;
}
