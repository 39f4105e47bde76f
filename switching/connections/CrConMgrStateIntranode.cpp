// One per-node part of a connection: built, switched and deleted here by
// its connection object, or on its node by command.

#include "CrConMgrStateC.h"

#include "CrConConnectionC.h"
#include "CrConMgrContextC.h"
#include "CrConMgrLocalConnections.h"
#include "CrConMgrTrace.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjC.h"
#include "SwitchCmdRecords.h"

#include <string>

struct CrConMgrStateC::IntraKindS {
    ConnectionEnum type;
    // What the two switch objects are told.
    ConnectionEnum givenType;
    SwitchMonSwiMgrEnu record;
    unsigned command;
    char const* name;
    // The one-way and announcement parts name their code and ports on every
    // failure.
    bool namesPorts;
    // A connection object that cannot be made is reported ('W' 20228).
    bool reportsFailure;
};

namespace {

unsigned short portOf(CrSwiSwiObjC const* object) { return object->getPortRef(); }

void setPorts(CrConErrorC& result, CrSwiSwiObjC const* a, CrSwiSwiObjC const* b)
{
    result.setPortRefChannel1(a->getPortRef(), a->getChannel());
    result.setPortRefChannel2(b->getPortRef(), b->getChannel());
}

}  // namespace

bool CrConMgrStateC::connectIntraTwoWay(CrConErrorC& result, Ctx* context, CrConMgrNodeC const* node,
                                        CrSwiSwiObjC* a, CrSwiSwiObjC* b) const
{
    static const IntraKindS kind{ConnectionTwoWay, ConnectionTwoWay,  SwitchMonSwiMgrIntraTwoWay, SwitchCreateTwoWaySig,
                                 "TwoWay",         false,             true};
    return connectIntra(result, context, node, a, b, kind);
}

bool CrConMgrStateC::connectIntraOneWay(CrConErrorC& result, Ctx* context, CrConMgrNodeC const* node,
                                        CrSwiSwiObjC* talker, CrSwiSwiObjC* listener) const
{
    static const IntraKindS kind{ConnectionOneWay, ConnectionOneWay, SwitchMonSwiMgrIntraOneWay, SwitchCreateOneWaySig,
                                 "OneWay",         true,             true};
    return connectIntra(result, context, node, talker, listener, kind);
}

bool CrConMgrStateC::connectIntraAnnouncement(CrConErrorC& result, Ctx* context, CrConMgrNodeC const* node,
                                              CrSwiSwiObjC* source, CrSwiSwiObjC* listener) const
{
    static const IntraKindS kind{ConnectionAnnouncement, ConnectionOneWay, SwitchMonSwiMgrIntraAnnouncement,
                                 SwitchCreateAnnouncementSig, "Announcement", true, false};
    return connectIntra(result, context, node, source, listener, kind);
}

bool CrConMgrStateC::connectIntra(CrConErrorC& result, Ctx* context, CrConMgrNodeC const* node, CrSwiSwiObjC* a,
                                  CrSwiSwiObjC* b, IntraKindS const& kind) const
{
    unsigned partId = context->getConnId();
    CrConMgrIntranodeConC* part = context->createIntranodeCon(partId);
    if (part == nullptr) {
        result.setError(CrConErrorC::InternalError);
        result.setConnId(context->getConnId());
        result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
        return false;
    }
    crcon__record(kind.record, static_cast<unsigned short>(node->getNodeId()), portOf(a), a->getChannel(), portOf(b),
                  b->getChannel(), partId);
    if (node->getLocal()) {
        // An object of this node without endpoint would leave the connection
        // object nothing to join.
        if (a->getAcePtr() == nullptr || b->getAcePtr() == nullptr) {
            if (!kind.reportsFailure) crcon__report(MaSysSevEnuC::Error, 20000, 1, 1122, 0);
            crcon__traceError("Failed to create %s, could not create connection (switchObjToP == NULL)", kind.name);
            context->deleteIntranodeCon(partId);
            result.setError(CrConErrorC::InternalError);
            result.setConnId(context->getConnId());
            setPorts(result, a, b);
            return false;
        }
        CrConConnectionC* connection =
            crcon__newLocalConnection(result, kind.type, partId, a->getAcePtr(), b->getAcePtr());
        if (connection == nullptr) {
            context->deleteIntranodeCon(partId);
            crcon__traceError(kind.namesPorts ? "Failed to create %s, could not create connection"
                                              : "Failed to create %s",
                              kind.name);
            if (kind.reportsFailure) crcon__report(MaSysSevEnuC::Warning, 20228, context->getConnId(), 0, 0);
            if (kind.namesPorts) {
                result.setError(CrConErrorC::InternalError);
                result.setConnId(context->getConnId());
                setPorts(result, a, b);
            } else {
                result.setNodeId(node->getNodeId());
            }
            return false;
        }
        part->setLocal(true);
        part->setConnection(connection);
    } else {
        part->setLocal(false);
    }
    part->setConnType(kind.type);
    part->setNodeId(node->getNodeId());
    part->addSwiObj(a);
    part->addSwiObj(b);
    if (!part->getLocal()) {
        SigRec* command = crcon__partCommand(kind.command, partId, a, b);
        if (!sendSignalToNode(result, &command, node->getNodeId())) {
            context->deleteIntranodeCon(partId);
            crcon__traceError("Failed to create %s, signal to remote Switching failed", kind.name);
            result.setConnId(context->getConnId());
            if (kind.namesPorts) setPorts(result, a, b);
            return false;
        }
    }
    // What a terminal makes of its connection type does not decide the part.
    CrConErrorC ignored;
    a->setConnectionType(ignored, kind.givenType);
    b->setConnectionType(ignored, kind.givenType);
    return true;
}

bool CrConMgrStateC::intraActivate(CrConErrorC& result, Ctx const* context, CrConMgrIntranodeConC const* part) const
{
    return intraSwitch(result, context, part, true);
}

bool CrConMgrStateC::intraDeactivate(CrConErrorC& result, Ctx const* context,
                                     CrConMgrIntranodeConC const* part) const
{
    return intraSwitch(result, context, part, false);
}

bool CrConMgrStateC::intraSwitch(CrConErrorC& result, Ctx const* context, CrConMgrIntranodeConC const* part,
                                 bool on) const
{
    char const* what = on ? "activate" : "deactivate";
    crcon__record(on ? SwitchMonSwiMgrIntraActivate : SwitchMonSwiMgrIntraDeactivate,
                  static_cast<unsigned short>(part->getNodeId()), part->getConnId());
    if (part->getLocal()) {
        CrConConnectionC* connection = part->getConnP();
        // A conversion that failed half-way may have left the part without one.
        if (connection == nullptr) result.setError(CrConErrorC::InternalError);
        if (connection != nullptr && (on ? connection->activate(result) : connection->deactivate(result))) return true;
        crcon__report(MaSysSevEnuC::Warning, 20228, context->getConnId(), 0, 0);
        crcon__traceError("Failed to %s intra", what);
        result.setNodeId(part->getNodeId());
        return false;
    }
    SigRec* command = crcon__partCommand(on ? SwitchActivateSig : SwitchDeactivateSig, part->getConnId(), nullptr,
                                         nullptr);
    if (sendSignalToNode(result, &command, part->getNodeId())) return true;
    crcon__traceError("Failed to %s intra, signal to remote Switching failed", what);
    result.setConnId(context->getConnId());
    return false;
}

void CrConMgrStateC::deleteIntraConnection(Ctx* context, CrConMgrIntranodeConC* part) const
{
    CrConErrorC own;
    const unsigned partId = part->getConnId();
    crcon__record(SwitchMonSwiMgrIntraDelete, partId);
    if (part->getLocal()) {
        // A silent intruder leaves first, giving the part its two way back.
        if (part->getConnP() != nullptr && part->getConnType() == ConnectionSilentIntrusion)
            stopIntraSilentIntrusion(own, context, part);
        delete part->getConnP();
        part->setConnection(nullptr);
    } else {
        SigRec* command = crcon__partCommand(SwitchDeleteConnectionSig, partId, nullptr, nullptr);
        if (!sendSignalToNode(own, &command, part->getNodeId()))
            crcon__traceError("Failed to close connection, signal to remote Switching failed");
    }
    context->deleteIntranodeCon(partId);
}
