// A part of a connection changed for a feature: a party joins or leaves,
// the conference tone, intrusion and call waiting, here by conversion of
// the part's connection object or on the part's node by command.

#include "CrConMgrStateC.h"

#include "CrConConnCallWaitingC.h"
#include "CrConConnConferenceC.h"
#include "CrConConnIntrusionC.h"
#include "CrConConnSilentIntrusionC.h"
#include "CrConConnTwoWayC.h"
#include "CrConMgrContextC.h"
#include "CrConMgrIntranodeConC.h"
#include "CrConMgrTrace.h"

#include "CrSwiSwiObjC.h"
#include "SwitchCmdRecords.h"

namespace {

void setPort1(CrConErrorC& result, CrSwiSwiObjC const* object)
{
    result.setPortRefChannel1(object->getPortRef(), object->getChannel());
}

void setPort2(CrConErrorC& result, CrSwiSwiObjC const* object)
{
    result.setPortRefChannel2(object->getPortRef(), object->getChannel());
}

// A local change that failed: reported with the whole connection's id.
bool localFailure(CrConErrorC& result, CrConMgrContextC const* context, char const* text, ArNodeIdC const& node)
{
    crcon__report(MaSysSevEnuC::Warning, 20228, context->getConnId(), 0, 0);
    crcon__traceError("%s", text);
    result.setNodeId(node);
    return false;
}

// A command for the part's node that could not be sent.
bool sendFailure(CrConErrorC& result, CrConMgrContextC const* context, char const* text)
{
    crcon__traceError("%s", text);
    result.setConnId(context->getConnId());
    return false;
}

unsigned short nodeOf(CrSwiSwiObjC const* object) { return static_cast<unsigned short>(object->getNodeId()); }

unsigned short nodeOf(CrConMgrIntranodeConC const* part) { return static_cast<unsigned short>(part->getNodeId()); }

}  // namespace

bool CrConMgrStateC::addSwiObjToIntra(CrConErrorC& result, Ctx* context, CrSwiSwiObjC* object) const
{
    CrConMgrIntranodeConC* part = context->getFirstIntranodeCon();
    while (part != nullptr && part->getNodeId() != object->getNodeId()) part = context->getNextIntranodeCon();
    if (part == nullptr) {
        crcon__report(MaSysSevEnuC::Warning, 20228, context->getConnId(), 0, 0);
        crcon__traceError("Failed to add to connection, could not find connection");
        result.setError(CrConErrorC::InternalError);
        result.setConnId(context->getConnId());
        setPort1(result, object);
        return false;
    }
    crcon__record(SwitchMonSwiMgrIntraAdd, nodeOf(object), object->getPortRef(), object->getChannel(),
                  part->getConnId());
    if (part->getLocal()) {
        CrConConnectionC* connection = part->getConnP();
        auto* twoWay = dynamic_cast<CrConConnTwoWayC*>(connection);
        char const* failed = nullptr;
        if (part->getConnType() == ConnectionTwoWay) {
            auto* conference = twoWay != nullptr ? new CrConConnConferenceC(twoWay) : nullptr;
            if (conference != nullptr && conference->create(result, twoWay, object->getAcePtr())) {
                part->setConnection(conference);
                part->setConnType(ConnectionConference);
            } else {
                delete conference;
                failed = "Failed to add to connection, could not turn into conference connection";
            }
        } else if (connection == nullptr || !connection->addParty(result, object->getAcePtr())) {
            failed = "Failed to add to connection, could not add party local";
        }
        if (failed != nullptr) {
            setPort1(result, object);
            return localFailure(result, context, failed, object->getNodeId());
        }
        part->addSwiObj(object);
    } else {
        SigRec* command = crcon__partCommand(SwitchAddToConnectionSig, part->getConnId(), object, nullptr);
        if (!sendSignalToNode(result, &command, object->getNodeId())) {
            setPort1(result, object);
            return sendFailure(result, context, "Failed to add to connection, signal to remote Switching failed");
        }
        part->addSwiObj(object);
        if (part->getConnType() == ConnectionTwoWay) part->setConnType(ConnectionConference);
    }
    CrConErrorC ignored;
    object->setConnectionType(ignored, ConnectionTwoWay);
    return true;
}

bool CrConMgrStateC::removeSwiObjFromIntra(CrConErrorC& result, Ctx* context, CrConMgrIntranodeConC* part,
                                           CrSwiSwiObjC const* object) const
{
    crcon__record(SwitchMonSwiMgrIntraRemove, nodeOf(object), object->getPortRef(), object->getChannel(),
                  part->getConnId());
    if (!part->getLocal()) {
        SigRec* command = crcon__partCommand(SwitchRemoveFromConnectionSig, part->getConnId(), object, nullptr);
        if (!sendSignalToNode(result, &command, object->getNodeId())) {
            setPort1(result, object);
            return sendFailure(result, context, "Failed to remove party, signal to remote Switching failed");
        }
        part->removeSwiObj(object);
        if (part->getConnType() == ConnectionConference && part->getNumOfSwiObj() <= 2)
            part->setConnType(ConnectionTwoWay);
        return true;
    }
    CrConConnectionC* connection = part->getConnP();
    auto* conference = dynamic_cast<CrConConnConferenceC*>(connection);
    bool done = false;
    if (conference != nullptr && conference->confSize() == 3) {
        auto* twoWay = new CrConConnTwoWayC(conference);
        done = twoWay->create(result, conference, object->getAcePtr());
        if (done) {
            part->setConnection(twoWay);
            part->setConnType(ConnectionTwoWay);
        } else {
            delete twoWay;
            // What the conversion left: the conference, or nothing once it
            // had given the conference up.
            part->setConnection(conference);
        }
    } else {
        done = connection != nullptr && connection->removeParty(result, object->getAcePtr());
    }
    if (!done) {
        setPort1(result, object);
        return localFailure(result, context, "Failed to remove party from connection, could not remove party local",
                            object->getNodeId());
    }
    part->removeSwiObj(object);
    return true;
}

bool CrConMgrStateC::startIntraConferenceTone(CrConErrorC& result, Ctx const* context,
                                              CrConMgrIntranodeConC* part) const
{
    crcon__record(SwitchMonSwiMgrIntraConferenceTone, nodeOf(part), part->getConnId());
    if (part->getLocal()) {
        auto* conference = dynamic_cast<CrConConnConferenceC*>(part->getConnP());
        if (conference == nullptr || !conference->startTone(result)) return false;
    } else {
        SigRec* command = crcon__partCommand(SwitchStartConferenceToneSig, part->getConnId(), nullptr, nullptr);
        if (!sendSignalToNode(result, &command, part->getNodeId()))
            return sendFailure(result, context, "Failed to start conference tone, signal to remote Switching failed");
    }
    part->setToneStarted();
    return true;
}

bool CrConMgrStateC::startIntraIntrusion(CrConErrorC& result, Ctx const* context, CrConMgrIntranodeConC* part,
                                         CrSwiSwiObjC* intruder, CrSwiSwiObjC const* target, bool silent) const
{
    crcon__record(SwitchMonSwiMgrIntraIntrusion, nodeOf(part), intruder->getPortRef(), intruder->getChannel(),
                  target->getPortRef(), target->getChannel(), part->getConnId());
    const ConnectionEnum type = silent ? ConnectionSilentIntrusion : ConnectionIntrusion;
    if (part->getLocal()) {
        auto* twoWay = dynamic_cast<CrConConnTwoWayC*>(part->getConnP());
        CrConConnectionC* made = nullptr;
        bool created = false;
        if (twoWay != nullptr && silent) {
            auto* intrusion = new CrConConnSilentIntrusionC(twoWay);
            made = intrusion;
            created = intrusion->create(result, twoWay, intruder->getAcePtr(), target->getAcePtr());
        } else if (twoWay != nullptr) {
            auto* intrusion = new CrConConnIntrusionC(twoWay);
            made = intrusion;
            created = intrusion->create(result, twoWay, intruder->getAcePtr(), target->getAcePtr());
        }
        if (!created) {
            delete made;
            setPort1(result, intruder);
            setPort2(result, target);
            return localFailure(result, context,
                                silent && twoWay != nullptr
                                    ? "Failed add to connection, could not turn into silent intrusion connection"
                                    : "Failed add to connection, could not turn into intrusion connection",
                                intruder->getNodeId());
        }
        part->setConnection(made);
        part->setConnType(type);
        part->addSwiObj(intruder);
    } else {
        part->setConnType(type);
        part->addSwiObj(intruder);
        SigRec* command = crcon__partCommand(SwitchStartIntrusionSig, part->getConnId(), intruder, target);
        if (command != nullptr) reinterpret_cast<SwitchCmdRec*>(command)->silent = silent;
        if (!sendSignalToNode(result, &command, part->getNodeId()))
            return sendFailure(result, context, "Failed to create Intrusion, signal to remote Switching failed");
    }
    CrConErrorC ignored;
    intruder->setConnectionType(ignored, ConnectionTwoWay);
    return true;
}

bool CrConMgrStateC::stopIntraSilentIntrusion(CrConErrorC& result, Ctx* context, CrConMgrIntranodeConC* part) const
{
    crcon__record(SwitchMonSwiMgrIntraStopSilentIntrusion, nodeOf(part), part->getConnId());
    CrSwiSwiObjC* intruder = nullptr;
    for (CrSwiSwiObjC* object = part->getFirstSwiObj(); object != nullptr; object = part->getNextSwiObj())
        intruder = object;
    if (part->getLocal()) {
        auto* intrusion = dynamic_cast<CrConConnSilentIntrusionC*>(part->getConnP());
        if (intrusion == nullptr)
            return localFailure(result, context, "Failed to stop silent intrusion, could not change connection type",
                                part->getNodeId());
        CrConConnTwoWayC* twoWay = intrusion->getTwoWayConP();
        delete intrusion;
        part->setConnection(twoWay);
    } else {
        SigRec* command = crcon__partCommand(SwitchStopIntrusionSig, part->getConnId(), nullptr, nullptr);
        if (!sendSignalToNode(result, &command, part->getNodeId()))
            return sendFailure(result, context,
                               "Failed to stop silent intrusion, signal to remote Switching failed");
    }
    if (intruder != nullptr) dropSilentIntruder(context, part, intruder);
    part->setConnType(ConnectionTwoWay);
    return true;
}

void CrConMgrStateC::dropSilentIntruder(Ctx* context, CrConMgrIntranodeConC* part, CrSwiSwiObjC* last) const
{
    part->removeSwiObj(last);
    CrConMgrRouteC* route = context->isWaypointSwiObj(last->getPortRef(), last->getChannel())
                                ? context->getRouteFromWaypoint(last)
                                : nullptr;
    if (route == nullptr) {
        context->deleteSwitchObject(last->getPortRef(), last->getChannel(), false);
        return;
    }
    CrSwiSwiObjC* first = route->get1stWaypoint();
    CrSwiSwiObjC* second = route->get2ndWaypoint();
    const bool firstLocal = first != nullptr && first->getLocal();
    CrSwiSwiObjC* near = firstLocal ? first : second;
    CrSwiSwiObjC* far = firstLocal ? second : first;
    // The intruder's own part is the two way with the route's other end.
    CrSwiSwiObjC* other = part->getLocal() ? far : near;
    CrConMgrIntranodeConC* intruderPart = nullptr;
    for (CrConMgrIntranodeConC* candidate = context->getFirstIntranodeCon(); candidate != nullptr;
         candidate = context->getNextIntranodeCon()) {
        if (candidate == part || (part->getLocal() && candidate->getLocal())) continue;
        if (other != nullptr && candidate->listsSwiObj(other) && candidate->getFirstSwiObj() != other) {
            intruderPart = candidate;
            break;
        }
    }
    if (intruderPart != nullptr) {
        CrSwiSwiObjC* intruder = intruderPart->getFirstSwiObj();
        const ArNodeIdC intruderNode = intruder->getNodeId();
        context->deleteSwitchObject(intruder->getPortRef(), intruder->getChannel(), false);
        if (part->getLocal()) {
            context->deleteSwitchObject(other->getPortRef(), other->getChannel(), true);
            CrConMgrNodeC const* node = context->getNode(intruderNode);
            if (node != nullptr && node->getNumOfSwiObjs() == 0) context->removeNode(intruderNode);
        }
        deleteIntraConnection(context, intruderPart);
        deleteWaypoint(context, last);
        deleteWaypoint(context, other);
    }
    context->deleteRoute(route->getRouteId());
}

bool CrConMgrStateC::startIntraCallWaiting(CrConErrorC& result, Ctx const* context, CrConMgrIntranodeConC* part,
                                           CrSwiSwiObjC* object) const
{
    crcon__record(SwitchMonSwiMgrIntraCallWaiting, nodeOf(part), object->getPortRef(), object->getChannel(),
                  part->getConnId());
    if (!part->getLocal()) {
        part->setConnType(ConnectionCallWaiting);
        part->addSwiObj(object);
        SigRec* command = crcon__partCommand(SwitchStartCallWaitingSig, part->getConnId(), object, nullptr);
        if (sendSignalToNode(result, &command, part->getNodeId())) return true;
        setPort1(result, object);
        return sendFailure(result, context, "Failed start callWaiting, signal to remote Switching failed");
    }
    auto* twoWay = dynamic_cast<CrConConnTwoWayC*>(part->getConnP());
    auto* callWaiting = twoWay != nullptr ? new CrConConnCallWaitingC(twoWay) : nullptr;
    if (callWaiting != nullptr && callWaiting->create(result, twoWay, object->getAcePtr())) {
        part->setConnection(callWaiting);
        part->setConnType(ConnectionCallWaiting);
        return true;
    }
    delete callWaiting;
    setPort1(result, object);
    return localFailure(result, context, "Failed to start callWaiting, could not change connection type",
                        object->getNodeId());
}

bool CrConMgrStateC::stopIntraCallWaiting(CrConErrorC& result, Ctx const* context, CrConMgrIntranodeConC* part) const
{
    crcon__record(SwitchMonSwiMgrIntraStopCallWaiting, nodeOf(part), part->getConnId());
    if (!part->getLocal()) {
        part->setConnType(ConnectionTwoWay);
        SigRec* command = crcon__partCommand(SwitchStopCallWaitingSig, part->getConnId(), nullptr, nullptr);
        if (sendSignalToNode(result, &command, part->getNodeId())) return true;
        return sendFailure(result, context, "Failed stop callWaiting, signal to remote Switching failed");
    }
    auto* callWaiting = dynamic_cast<CrConConnCallWaitingC*>(part->getConnP());
    auto* twoWay = callWaiting != nullptr ? new CrConConnTwoWayC(callWaiting) : nullptr;
    if (twoWay != nullptr && twoWay->create(result, callWaiting)) {
        part->setConnection(twoWay);
        part->setConnType(ConnectionTwoWay);
        return true;
    }
    delete twoWay;
    return localFailure(result, context, "Failed to stop callWaiting, could not change connection type",
                        part->getNodeId());
}
