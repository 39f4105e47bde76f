// The connection's dump lines for the switch monitor.

#include "CrConMgrContextC.h"

#include "CrSwiSwiObjC.h"
#include "HeapStr.h"

#include <cstdarg>
#include <cstdio>

namespace {

void appendf(HeapStr& out, char const* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(HeapStr& out, char const* format, ...)
{
    char text[96];
    va_list values;
    va_start(values, format);
    vsnprintf(text, sizeof text, format, values);
    va_end(values);
    out += text;
}

char const* typeName(ConnectionEnum type)
{
    static char const* const names[] = {"OneWay          ", "TwoWay          ", "Intrusion       ",
                                        "SilentIntrusion ", "CallWaiting     ", "Conference      ",
                                        "Announcement    "};
    return type < sizeof names / sizeof names[0] ? names[type] : "Undef !!        ";
}

}  // namespace

void CrConMgrContextC::dump(HeapStr& out, char const* stateName, bool detailed) const
{
    out += stateName;
    appendf(out, " nodes: %2d endPoints: %3d wayPoints: %3d", int(myNodes.size()), int(myEndpoints.size()),
            int(myWaypoints.size()));
    if (!detailed) return;
    for (auto const& entry : myIntranodeCons) {
        CrConMgrIntranodeConC part = *entry.second;
        appendf(out, "\r\n  intra %08x node %2u %sObjs %3u ", part.getConnId(),
                unsigned(static_cast<unsigned short>(part.getNodeId())), typeName(part.getConnType()),
                part.getNumOfSwiObj());
        for (CrSwiSwiObjC const* object = part.getFirstSwiObj(); object != nullptr; object = part.getNextSwiObj())
            dumpSwiObj(out, object);
    }
}

void CrConMgrContextC::dumpSwiObj(HeapStr& out, CrSwiSwiObjC const* object) const
{
    appendf(out, "\r\n     %s node %2u  pRef,chan:%03u,%03u ",
            isWaypointSwiObj(object->getPortRef(), object->getChannel()) ? "waypoint" : "endpoint",
            unsigned(static_cast<unsigned short>(object->getNodeId())),
            unsigned(static_cast<unsigned short>(object->getPortRef())), object->getChannel());
    HeapStr type;
    if (object->getPortType().isUndef() || !object->getPortType().toStr(type))
        out += "smType Undef";
    else
        out += type;
    CrIPInformationC info;
    if (!object->getIPInfo(info)) return;
    const unsigned address = info.peerIpAddress;
    appendf(out, " IP:%6u -> %3u.%3u.%3u.%3u:%6u", unsigned(info.localUdpPort), address >> 24,
            (address >> 16) & 0xFF, (address >> 8) & 0xFF, address & 0xFF, unsigned(info.peerUdpPort));
}
