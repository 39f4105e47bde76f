// The system manager's other requests: IP settings, node roles, product
// texts and satellites.

#include "SmAllAsynchFacadeC.h"

#include "SmEquipmentIdStrC.h"
#include "SmFacadeRequest.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

const unsigned requestReplyLimitMs = 5000;
const unsigned equipmentIdField = 33;

void putNet16(unsigned char* bytes, unsigned offset, unsigned short value)
{
    const unsigned short net = htons(value);
    memcpy(bytes + offset, &net, 2);
}

void putNet32(unsigned char* bytes, unsigned offset, unsigned value)
{
    const unsigned net = htonl(value);
    memcpy(bytes + offset, &net, 4);
}

// The one-byte flag of an 8-byte query's reply.
bool askFlag(unsigned request, unsigned reply)
{
    smfacade__send(request, 8, nullptr);
    return SmReplyC(reply, requestReplyLimitMs).flag(8);
}

}  // namespace

bool SmAllAsynchFacadeC::sendChangeIP(unsigned a, unsigned b, unsigned c)
{
    return smfacade__send(0xCE03, 20, [=](unsigned char* bytes) {
        putNet32(bytes, 8, a);
        putNet32(bytes, 12, b);
        putNet32(bytes, 16, c);
    });
}

bool SmAllAsynchFacadeC::sendAndWaitGetIpParameters(unsigned& p1, unsigned& p2, unsigned& p3, ArMacAddressC& mac,
                                                    unsigned& p5, unsigned& p6, bool& flag, HeapStr& text)
{
    smfacade__send(0xCE04, 8, nullptr);
    SmReplyC reply(0xCE05, requestReplyLimitMs);
    if (!reply.came()) return false;
    p1 = reply.net32(8);
    p2 = reply.net32(12);
    p3 = reply.net32(16);
    unsigned char bytes[ArMacAddressC::Size];
    reply.copy(20, bytes, sizeof bytes);
    mac = ArMacAddressC(bytes);
    p5 = reply.net32(28);
    p6 = reply.net32(32);
    flag = reply.flag(36);
    return reply.text(37, ~0u, text);
}

bool SmAllAsynchFacadeC::sendAndWaitGetAinState(HeapStr& state)
{
    smfacade__send(0xCE06, 8, nullptr);
    SmReplyC reply(0xCE07, requestReplyLimitMs);
    return reply.text(8, ~0u, state);
}

bool SmAllAsynchFacadeC::sendAndWaitGetFileSystemInfo(float& first, float& second)
{
    smfacade__send(0xCE08, 8, nullptr);
    SmReplyC reply(0xCE09, requestReplyLimitMs);
    if (!reply.came()) return false;
    first = reply.hostFloat(8);
    second = reply.hostFloat(12);
    return true;
}

bool SmAllAsynchFacadeC::sendAndWaitIsNodeMaster() { return askFlag(0xCE0A, 0xCE0B); }
bool SmAllAsynchFacadeC::sendAndWaitIsNodeOnlineSatellite() { return askFlag(0xCE0C, 0xCE0D); }
bool SmAllAsynchFacadeC::sendAndWaitIsNodeOfflineSatellite() { return askFlag(0xCE0E, 0xCE0F); }
bool SmAllAsynchFacadeC::sendAndWaitIsCpu2CardPresent() { return askFlag(0xCE10, 0xCE11); }

unsigned SmAllAsynchFacadeC::sendAndWaitGetMasterIpAddress()
{
    smfacade__send(0xCE12, 8, nullptr);
    return SmReplyC(0xCE13, requestReplyLimitMs).host32(8);
}

bool SmAllAsynchFacadeC::sendAndWaitGetProductInfo(HeapStr& t1, HeapStr& t2, HeapStr& t3, HeapStr& t4)
{
    smfacade__send(0xCE18, 8, nullptr);
    SmReplyC reply(0xCE19, requestReplyLimitMs);
    return reply.text(8, 12, t1) && reply.text(20, 24, t2) && reply.text(44, 20, t3) && reply.text(64, ~0u, t4);
}

bool SmAllAsynchFacadeC::sendAndWaitCreateSatellite(ArNodeIdC const& node, SmEquipmentIdStrC const& equipmentId,
                                                    ArIpAddressC const& ip)
{
    smfacade__send(0xAD00, 52, [&](unsigned char* bytes) {
        putNet16(bytes, 8, node);
        // A text without room for its zero goes as an empty one.
        if (equipmentId.currLen() < equipmentIdField) memcpy(bytes + 10, equipmentId.cstr(), equipmentId.currLen() + 1);
        putNet32(bytes, 44, ip);
    });
    return SmReplyC(0xAD00, requestReplyLimitMs).flag(48);
}

bool SmAllAsynchFacadeC::sendAndWaitDestroySatellite(ArNodeIdC const& node)
{
    smfacade__send(0xAD01, 12, [&](unsigned char* bytes) { putNet16(bytes, 8, node); });
    SmReplyC reply(0xAD01, requestReplyLimitMs);
    return reply.came() && reply.net16(8) == node && reply.flag(10);
}

bool SmAllAsynchFacadeC::sendWriteSVMModeResponse(bool flag)
{
    return smfacade__send(0x9E06, 12, [flag](unsigned char* bytes) { bytes[10] = flag; }, OsLnh_smSysProc);
}
