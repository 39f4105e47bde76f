// The service requests 0x9E03: one request, one reply, one field answered.

#include "SmAllAsynchFacadeC.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>

namespace {

// Asks the system manager; answer stays the default unless a whole reply came.
template <typename T, typename Fill, typename Take>
T ask(SmNwkServiceReqTypeEnu type, T answer, Fill fill, Take take)
{
    SmNwkServiceReqSigS* request = SmAllAsynchFacadeC::allocServiceReqSig(type);
    if (request == nullptr) return answer;
    fill(*request);
    SmNwkServiceReqSigS* reply = SmAllAsynchFacadeC::sendAndWaitForReply(request);
    if (reply == nullptr) return answer;
    if (OsLibDeviceSynchFacadeC::bufSize(&reply) >= sizeof(SmNwkServiceReqSigS)) answer = take(*reply);
    OsLibDeviceSynchFacadeC::freeBuf(&reply);
    return answer;
}

void noInput(SmNwkServiceReqSigS&) {}

auto withPort(SmPortReferenceC const& port)
{
    return [&port](SmNwkServiceReqSigS& sig) { sig.portReference = port; };
}

// The reply's name, cut to its field and to the caller's room.
void copyCountryName(SmNwkServiceReqSigS const& reply, char* name)
{
    if (name == nullptr) return;
    const size_t length = strnlen(reply.countryName, smCountryNameSize - 1);
    memcpy(name, reply.countryName, length);
    name[length] = '\0';
}

}  // namespace

bool SmAllAsynchFacadeC::sendAndWaitGetPortInService(SmPortReferenceC const& port)
{
    if (port.isUndef()) return false;
    return ask(SmNwkServiceReqGetPortInService, false, withPort(port),
               [](SmNwkServiceReqSigS& r) -> bool { return r.answer; });
}

SmAbsolutePortNrC SmAllAsynchFacadeC::sendAndWaitGetAbsolutePortNr(SmPortReferenceC const& port)
{
    if (port.isUndef()) return SmAbsolutePortNrC();
    return ask(SmNwkServiceReqGetAbsolutePortNr, SmAbsolutePortNrC(), withPort(port),
               [](SmNwkServiceReqSigS& r) { return SmAbsolutePortNrC(r.absolutePortNr); });
}

SmPortReferenceC SmAllAsynchFacadeC::sendAndWaitGetPortRef(SmAbsolutePortNrC const& port)
{
    if (port.isUndef()) return SmPortReferenceC();
    return ask(SmNwkServiceReqGetPortRef, SmPortReferenceC(),
               [&port](SmNwkServiceReqSigS& sig) { sig.absolutePortNr = port; },
               [](SmNwkServiceReqSigS& r) { return SmPortReferenceC(r.portReference); });
}

SmPortReferenceC SmAllAsynchFacadeC::sendAndWaitGetPortRef(SmPortInterfaceTypeC const& type, ArNodeIdC const& node)
{
    if (type.isUndef()) return SmPortReferenceC();
    return ask(SmNwkServiceReqGetPortRefOfType, SmPortReferenceC(),
               [&](SmNwkServiceReqSigS& sig) {
                   sig.portInterfaceType = type;
                   sig.node = node;
               },
               [](SmNwkServiceReqSigS& r) { return SmPortReferenceC(r.portReference); });
}

SmPortReferenceC SmAllAsynchFacadeC::sendAndWaitGetVirtualPortRef(SmVirtualPortNrC const& port)
{
    if (port.isUndef()) return SmPortReferenceC();
    return ask(SmNwkServiceReqGetVirtualPortRef, SmPortReferenceC(),
               [&port](SmNwkServiceReqSigS& sig) { sig.virtualPortNr = port; },
               [](SmNwkServiceReqSigS& r) { return SmPortReferenceC(r.portReference); });
}

SmPortInterfaceTypeC SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(SmPortReferenceC const& port)
{
    if (port.isUndef()) return SmPortInterfaceTypeC();
    return ask(SmNwkServiceReqGetPortInterfaceType, SmPortInterfaceTypeC(), withPort(port),
               [](SmNwkServiceReqSigS& r) { return SmPortInterfaceTypeC(r.portInterfaceType); });
}

ArNodeIdC SmAllAsynchFacadeC::sendAndWaitGetNodeId(SmPortReferenceC const& port)
{
    if (port.isUndef()) return ArNodeIdC();
    return ask(SmNwkServiceReqGetNodeId, ArNodeIdC(), withPort(port),
               [](SmNwkServiceReqSigS& r) { return ArNodeIdC(r.node); });
}

SmSysNodeStatusEnu SmAllAsynchFacadeC::sendAndWaitGetNodeStatus()
{
    return ask(SmNwkServiceReqGetNodeStatus, SmSysNodeStatusUndef, noInput,
               [](SmNwkServiceReqSigS& r) { return static_cast<SmSysNodeStatusEnu>(static_cast<unsigned>(r.nodeStatus)); });
}

bool SmAllAsynchFacadeC::sendAndWaitGetLocalNodeIsSatellite()
{
    return ask(SmNwkServiceReqGetLocalNodeIsSatellite, false, noInput,
               [](SmNwkServiceReqSigS& r) -> bool { return r.answer; });
}

bool SmAllAsynchFacadeC::sendAndWaitGetLocalNodeIsMaster()
{
    return ask(SmNwkServiceReqGetLocalNodeIsMaster, false, noInput,
               [](SmNwkServiceReqSigS& r) -> bool { return r.answer; });
}

SmCountryEnum SmAllAsynchFacadeC::sendAndWaitGetCountry(char* name)
{
    bool flag = false;
    return sendAndWaitGetCountry(name, flag);
}

SmCountryEnum SmAllAsynchFacadeC::sendAndWaitGetCountry(char* name, bool& flag)
{
    if (name != nullptr) name[0] = '\0';
    return ask(SmNwkServiceReqGetCountry, SmCountryEnum(), noInput, [&](SmNwkServiceReqSigS& r) {
        copyCountryName(r, name);
        flag = r.secondAnswer;
        return SmCountryEnum(r.country);
    });
}

ArVntProductEnu SmAllAsynchFacadeC::sendAndWaitGetProduct()
{
    return ask(SmNwkServiceReqGetProduct, ArVntProductUndef, noInput,
               [](SmNwkServiceReqSigS& r) { return static_cast<ArVntProductEnu>(static_cast<unsigned>(r.product)); });
}

ArMacAddressC SmAllAsynchFacadeC::sendAndWaitGetMacAddress()
{
    return ask(SmNwkServiceReqGetMacAddress, ArMacAddressC(), noInput,
               [](SmNwkServiceReqSigS& r) { return ArMacAddressC(r.macAddress); });
}

SmCircuitBoardIdC SmAllAsynchFacadeC::sendAndWaitGetCircuitBoardId(SmPortReferenceC const& port)
{
    return ask(SmNwkServiceReqGetCircuitBoardId, SmCircuitBoardIdC(), withPort(port),
               [](SmNwkServiceReqSigS& r) { return SmCircuitBoardIdC(r.circuitBoardId); });
}

SmRelativePortNrC SmAllAsynchFacadeC::sendAndWaitGetRelativePortNr(SmPortReferenceC const& port)
{
    return ask(SmNwkServiceReqGetRelativePortNr, SmRelativePortNrC(), withPort(port),
               [](SmNwkServiceReqSigS& r) { return SmRelativePortNrC(r.relativePortNr); });
}

ArVntProductEnu SmAllAsynchFacadeC::sendAndWaitGetProductForNodeId(unsigned short node)
{
    return ask(SmNwkServiceReqGetProductForNodeId, ArVntProductUndef,
               [node](SmNwkServiceReqSigS& sig) { sig.node = node; },
               [](SmNwkServiceReqSigS& r) { return static_cast<ArVntProductEnu>(static_cast<unsigned>(r.product)); });
}
