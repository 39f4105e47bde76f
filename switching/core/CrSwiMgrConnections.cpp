// Connection requests: each finds its switch objects, resolves the
// connection id, offers the routes to IP phones and hands the work to the
// connection's manager.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjContainerC.h"

#include "CrConMgrC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

using PortS = CrSwiMgrC::PortS;

namespace {

using CreateOpT = bool (CrConMgrC::*)(CrConErrorC&, CrSwiSwiObjC&, CrSwiSwiObjC&, unsigned short);

}  // namespace

const PortS crswi__noPort{SmPortReferenceC(0), 0xFFFF};

namespace {

void sendFormatted(CrSwiTextSinkF send, char const* format, va_list values)
{
    // Sized to the text: a note may carry a whole file name.
    va_list measure;
    va_copy(measure, values);
    const int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return;
    std::vector<char> line(static_cast<size_t>(length) + 1);
    vsnprintf(line.data(), line.size(), format, values);
    send(HeapStr(line.data()));
}

}  // namespace

void crswi__mgrText(char const* format, ...)
{
    if (!CrSwiMgrC::tracingEnabled()) return;
    va_list values;
    va_start(values, format);
    sendFormatted(CrMonSwiMonAsynchFacadeC::sendSwiMgrError, format, values);
    va_end(values);
}

void crswi__mgrNote(char const* format, ...)
{
    if (!CrSwiMgrC::tracingEnabled()) return;
    va_list values;
    va_start(values, format);
    sendFormatted(CrMonSwiMonAsynchFacadeC::sendSwitchingNote, format, values);
    va_end(values);
}

void crswi__portText(char const* format, unsigned portRef, unsigned channel, bool threeDigits, CrSwiTextSinkF send)
{
    if (!CrSwiMgrC::tracingEnabled()) return;
    char line[200];
    snprintf(line, sizeof line, format, portRef);
    char whole[240];
    snprintf(whole, sizeof whole, threeDigits ? "%s%03u" : "%s%u", line, channel);
    (send != nullptr ? send : CrMonSwiMonAsynchFacadeC::sendSwiMgrError)(HeapStr(whole));
}

void crswi__portText(char const* format, PortS const& port, bool threeDigits, CrSwiTextSinkF send)
{
    crswi__portText(format, smPortNumber(port.portRef), port.channel, threeDigits, send);
}

void crswi__mgrRecord(SwitchMonSwiMgrEnu kind, std::uint32_t id, PortS const& a, PortS const& b,
                      unsigned short route1, unsigned short route2, unsigned second)
{
    if (CrSwiMgrC::tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendSwiMgrRecordPref(kind, id, second, smPortNumber(a.portRef), a.channel,
                                                       smPortNumber(b.portRef), b.channel, route1, route2);
}

bool crswi__findObject(CrConErrorC& result, PortS const& port, CrSwiSwiObjC*& object, char const* missing)
{
    if (CrSwiSwiObjContainerC::getInstance().findSwitchObject(result, port.portRef, port.channel, object)) return true;
    crswi__portText(missing, smPortNumber(port.portRef), port.channel);
    return false;
}

bool crswi__twoRoutesLeft(CrConErrorC& result, unsigned short route1, unsigned short route2, std::uint32_t id)
{
    if (route1 == 0 || route2 == 0) return false;
    result.setError(CrConErrorC::NoRoute);
    result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
    crswi__mgrText("Create one way aborted, we have 2 routeId's for ConnId %08x ", id);
    return true;
}

bool crswi__failed(CrConErrorC& result, std::uint32_t clientId, PortS const* port1, PortS const* port2)
{
    result.setConnId(clientId);
    if (port1 != nullptr) result.setPortRefChannel1(port1->portRef, port1->channel);
    if (port2 != nullptr) result.setPortRefChannel2(port2->portRef, port2->channel);
    return false;
}

struct CrSwiMgrC::ManagerKindS {
    SwitchMonSwiMgrEnu record;
    CreateOpT operation;
    char const* managerFailed;
    // A two-way connection tells an analog modem whether it calls or answers.
    bool modemDirection = false;
};

struct CrSwiMgrC::CreateKindS {
    ManagerKindS manager;
    char const* noObject;
    char const* noId;
};

struct CrSwiMgrC::StartKindS {
    SwitchMonSwiMgrEnu startRecord;
    ManagerKindS manager;
    bool oneWay;
    char const* noId;
    char const* noObject;
    char const* notFound;
};

bool CrSwiMgrC::resolveConnId(CrConErrorC& result, std::uint32_t clientId, std::uint32_t& id,
                              char const* notFound) const
{
    if (mySatellite) {
        id = clientId;
        return true;
    }
    if (getBrolConnId(clientId, id)) return true;
    if (tracingEnabled()) {
        char line[160];
        snprintf(line, sizeof line, notFound, clientId);
        crswi__mgrText("%s", line);
    }
    result.setError(CrConErrorC::ConnIdNotFound);
    return crswi__failed(result, clientId);
}

bool CrSwiMgrC::createConnection(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                                 unsigned short route1, unsigned short route2, CreateKindS const& kind)
{
    CrSwiSwiObjC* objectA = nullptr;
    CrSwiSwiObjC* objectB = nullptr;
    if (!crswi__findObject(result, a, objectA, kind.noObject) || !crswi__findObject(result, b, objectB, kind.noObject))
        return false;
    std::uint32_t nodeId = id;
    ConnectionMap::iterator entry;
    if (!allocateConnectionId(result, nodeId, entry)) {
        crswi__mgrText("%s", kind.noId);
        crswi__failed(result, result.getConnId(), &a, &b);
        return false;
    }
    if (!mySatellite) storeConnId(nodeId, id);
    crswi__mgrRecord(kind.manager.record, nodeId, a, b, route1, route2);
    return startManager(result, nodeId, entry->second, objectA, objectB, route1, route2, kind.manager);
}

bool CrSwiMgrC::startManager(CrConErrorC& result, std::uint32_t nodeId, CrConMgrC*& manager, CrSwiSwiObjC* objectA,
                             CrSwiSwiObjC* objectB, unsigned short route1, unsigned short route2,
                             ManagerKindS const& kind)
{
    offerRoutes(result, nodeId, objectA, objectB, route1, route2);
    if (crswi__twoRoutesLeft(result, route1, route2, nodeId)) return false;
    if (kind.modemDirection) ifAnalogModemConnectionCheckDirection(objectA, objectB);
    manager = CrConMgrC::create(nodeId);
    if (manager != nullptr && (manager->*kind.operation)(result, *objectA, *objectB, crswi__routeOf(route1, route2)))
        return true;
    crswi__mgrText("%s", kind.managerFailed);
    return false;
}

bool CrSwiMgrC::createOneWayConnection(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                                       unsigned short route1, unsigned short route2)
{
    static const CreateKindS kind{{SwitchMonSwiMgrCreateOneWay, &CrConMgrC::createOneWay,
                                   "Failed to create One Way Connection, Two Way connection allocation failed"},
                                  "Create one way aborted, could not find switch object, pRef:%03u,",
                                  "Failed to create one Way Connection, could not allocate ConnId"};
    return createConnection(result, id, a, b, route1, route2, kind);
}

bool CrSwiMgrC::createTwoWayConnection(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                                       unsigned short route1, unsigned short route2)
{
    static const CreateKindS kind{{SwitchMonSwiMgrCreateTwoWay, &CrConMgrC::createTwoWay,
                                   "Failed to create Two Way Connection, Two Way connection allocation failed", true},
                                  "Create two way aborted, could not find switch object, pRef:%03u,",
                                  "Failed to create two Way Connection, could not allocate ConnId"};
    return createConnection(result, id, a, b, route1, route2, kind);
}

bool CrSwiMgrC::createConferenceConnection(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                                           unsigned short route1, unsigned short route2)
{
    // A conference starts as a two-way connection.
    static const CreateKindS kind{{SwitchMonSwiMgrCreateConference, &CrConMgrC::createTwoWay,
                                   "Failed to create Conference Connection, Conference connection allocation failed"},
                                  "Create conference aborted, could not find switch object, pRef:%03u,",
                                  "Failed to create conference Connection, could not allocate ConnId"};
    return createConnection(result, id, a, b, route1, route2, kind);
}

bool CrSwiMgrC::createAnnouncementConnection(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                                             unsigned short route1, unsigned short route2)
{
    static const CreateKindS kind{{SwitchMonSwiMgrCreateAnnouncement, &CrConMgrC::createAnnouncement,
                                   "Failed to create Announcement Conn, Announcement conn allocation failed"},
                                  "Create announcement aborted, could not find switch object, pRef:%03u,",
                                  "Failed to create Announcement Connection, could not allocate ConnId"};
    return createConnection(result, id, a, b, route1, route2, kind);
}

bool CrSwiMgrC::restartConnection(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                                  unsigned short route1, unsigned short route2, StartKindS const& kind)
{
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, kind.noId)) return false;
    crswi__mgrRecord(kind.startRecord, nodeId, kind.oneWay ? a : crswi__noPort);
    CrSwiSwiObjC* objectA = nullptr;
    CrSwiSwiObjC* objectB = nullptr;
    if (!crswi__findObject(result, a, objectA, kind.noObject) || !crswi__findObject(result, b, objectB, kind.noObject))
        return false;
    auto entry = myConnections.find(nodeId);
    if (entry == myConnections.end() || entry->second == nullptr) {
        crswi__mgrText(kind.notFound, crswi__asPointer(nodeId));
        result.setError(CrConErrorC::InvalidConnId);
        return crswi__failed(result, id);
    }
    // The old manager's end closes the old connection.
    delete entry->second;
    entry->second = nullptr;
    crswi__mgrRecord(kind.manager.record, nodeId, a, b, route1, route2);
    return startManager(result, nodeId, entry->second, objectA, objectB, route1, route2, kind.manager);
}

bool CrSwiMgrC::startOneWay(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                            unsigned short route1, unsigned short route2)
{
    static const StartKindS kind{SwitchMonSwiMgrStartOneWay,
                                 {SwitchMonSwiMgrCreateOneWay, &CrConMgrC::createOneWay,
                                  "Failed to create One Way Connection, Two Way connection allocation failed"},
                                 true, "Start one way aborted, connection id (%.8x) not found",
                                 "Start one way aborted, could not find switch object, pRef:%03u,",
                                 "Start one way conn aborted, Connection not found, connection = %p"};
    return restartConnection(result, id, a, b, route1, route2, kind);
}

bool CrSwiMgrC::startTwoWay(CrConErrorC& result, std::uint32_t id, PortS const& a, PortS const& b,
                            unsigned short route1, unsigned short route2)
{
    static const StartKindS kind{SwitchMonSwiMgrStartTwoWay,
                                 {SwitchMonSwiMgrCreateTwoWay, &CrConMgrC::createTwoWay,
                                  "Failed to create Two Way Connection, Two Way connection allocation failed"},
                                 false, "Start two way aborted, connection id (%.8x) not found",
                                 "Start two way aborted, could not find switch object, pRef:%03u,",
                                 "Start two way conn aborted, Connection not found, connection = %p"};
    return restartConnection(result, id, a, b, route1, route2, kind);
}

bool CrSwiMgrC::deleteConnection(CrConErrorC& result, std::uint32_t id)
{
    std::uint32_t nodeId = 0;
    if (!resolveConnId(result, id, nodeId, "Delete connection aborted, brol connection id (%.8x) not found"))
        return false;
    if (!mySatellite) removeClientConnId(id);
    crswi__mgrRecord(SwitchMonSwiMgrDeleteConnection, nodeId, crswi__noPort);
    if (freeConnectionId(result, nodeId)) return true;
    crswi__mgrText("Failed to delete connection, could not free connection Id");
    result.setError(CrConErrorC::ConnIdNotFound);
    return crswi__failed(result, id);
}
