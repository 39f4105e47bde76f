#include "CrConConnPathH2MH8MMixedC.h"

#include "CrConChannelC.h"
#include "CrConErrorC.h"
#include "CrDspInterfaceC.h"

#include <cstdio>

namespace {

CrDspInterfaceC& mixedPathDsp() { return *CrDspInterfaceC::getInstance(); }

}  // namespace

CrConConnPathH2MH8MMixedC::CrConConnPathH2MH8MMixedC(char const* name, VariantS const& variant, unsigned connId,
                                                     CrAceC* ace1, CrAceC* ace2)
    : CrConConnPathC(name), myVariant(variant)
{
    myConnectionId = connId;
    setMyAcePtr1(ace1);
    setMyAcePtr2(ace2);
}

CrConConnPathH2MH8MMixedC::~CrConConnPathH2MH8MMixedC()
{
    releaseResources();
    setMyAcePtr1(nullptr);
    setMyAcePtr2(nullptr);
}

void CrConConnPathH2MH8MMixedC::releaseResources()
{
    for (bool send : {true, false}) {
        CrDspResourceIdC& simpleConnect = simpleConnectOf(send);
        if (connectedOf(send)) mixedPathDsp().disconnectSimpleConnect(simpleConnect);
        if (simpleConnect.isValid()) mixedPathDsp().deallocResource(simpleConnect);
    }
    if (myConnChannel == nullptr) return;
    if (myConnChannel->isDefined()) myConnChannel->free(myConnectionId);
    delete myConnChannel;
    myConnChannel = nullptr;
}

CrConChannelEndC CrConConnPathH2MH8MMixedC::h2mEnd() const
{
    if (myConnChannel == nullptr) return CrConChannelEndC(0);
    return myVariant.h2mLeft ? myConnChannel->leftChannelEnd() : myConnChannel->rightChannelEnd();
}

CrConChannelEndC CrConConnPathH2MH8MMixedC::h8mEnd() const
{
    if (myConnChannel == nullptr) return CrConChannelEndC(0);
    return myVariant.h2mLeft ? myConnChannel->rightChannelEnd() : myConnChannel->leftChannelEnd();
}

CrConChannelEndC CrConConnPathH2MH8MMixedC::undefinedEnd() const
{
    return CrConChannelEndC(myConnectionId, CrConTimeSlotC(), CrConTimeSlotC());
}

bool CrConConnPathH2MH8MMixedC::h8mSlotToPath()
{
    CrAceC* party = h8mAce();
    return party != nullptr && ownSlotToChannel(party, myConnChannel, !myVariant.h2mLeft);
}

void CrConConnPathH2MH8MMixedC::h8mSlotToEnd()
{
    if (CrAceC* party = h8mAce()) channelSlotToOwner(party, myConnChannel, !myVariant.h2mLeft);
}

bool CrConConnPathH2MH8MMixedC::missingPartyOrChannel(unsigned place) const
{
    if (checkIfNullAce1and2(this, place)) return true;
    return myConnChannel == nullptr || !myConnChannel->isDefined();
}

bool CrConConnPathH2MH8MMixedC::h2mSlot(CrConTimeSlotC& slot) const
{
    unsigned char highway = 255;
    unsigned char timeslot = 255;
    const int kind = h2mAce()->getH2MHighwayTimeslot(highway, timeslot);
    slot = CrConTimeSlotC(highway, timeslot);
    return kind == 1 || kind == 2;
}

bool CrConConnPathH2MH8MMixedC::joinSimpleConnect(bool send, bool noted, CrConTimeSlotC const* given)
{
    CrConTimeSlotC own;
    h2mSlot(own);
    const bool out = outward(send);
    const CrConTimeSlotC channelSide = given != nullptr ? *given : out ? h2mEnd().writeTimeSlot() : h2mEnd().readTimeSlot();
    const CrConTimeSlotC& from = out ? own : channelSide;
    const CrConTimeSlotC& to = out ? channelSide : own;
    if (noted && connectionTracing()) {
        char text[96];
        snprintf(text, sizeof text, out ? " SimpleConnect from H2M hw.ts %d.%d to H8M hw.ts %d.%d"
                                        : " SimpleConnect from H8M hw.ts %d.%d to H2M hw.ts %d.%d",
                 int(from.highway()), int(from.slot()), int(to.highway()), int(to.slot()));
        traceSwitchingNote(text);
    }
    return mixedPathDsp().connectSimpleConnect(simpleConnectOf(send), from, to, crDspAttenuationEnum(0));
}

void CrConConnPathH2MH8MMixedC::leaveSimpleConnect(bool send, bool fromAccessOrRxTs)
{
    if (myVariant.directionalNotes)
        traceSwitchingNote(send ? " Disconnect SimpleConnect send" : " Disconnect SimpleConnect receive");
    else if (fromAccessOrRxTs)
        traceSwitchingNote(" Disconnect SimpleConnect");
    mixedPathDsp().disconnectSimpleConnect(simpleConnectOf(send));
}

bool CrConConnPathH2MH8MMixedC::allocate(CrConErrorC& result)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    traceConnPath(myVariant.record);
    auto failed = [&]() {
        CrConErrorC scratch;
        CrConConnPathC::disconnect(scratch);
        releaseResources();
        // The channel's own error stays; a refused resource is ours.
        if (result.getError() == CrConErrorC::NoError) result.setError(CrConErrorC::InternalError);
        result.setConnId(myConnectionId);
        return false;
    };
    for (bool send : {true, false})
        if (!simpleConnectOf(send).isValid() && !mixedPathDsp().allocSimpleConnect(simpleConnectOf(send))) return failed();
    if (myConnChannel == nullptr) myConnChannel = new CrConChannelC();
    if (myConnChannel->isDefined()) return true;
    const bool h2mLeft = myVariant.h2mLeft;
    if (h8mAce()->isTxDirectionInUse()) {
        // The H8M party keeps transmitting on its own slot.
        CrConErrorC scratch;
        const bool taken = h2mLeft ? myConnChannel->allocateLeftChannelEnd(scratch, myConnectionId)
                                   : myConnChannel->allocateRightChannelEnd(scratch, myConnectionId);
        if (!taken) return failed();
        if (h8mSlotToPath()) return true;
        if (h2mLeft)
            myConnChannel->freeLeftChannelEnd(myConnectionId);
        else
            myConnChannel->freeRightChannelEnd(myConnectionId);
        return failed();
    }
    if (myConnChannel->allocate(result, myConnectionId)) return true;
    traceConError("Failed to allocate path resources, could not allocate a channel");
    return failed();
}

bool CrConConnPathH2MH8MMixedC::deallocate(CrConErrorC& result)
{
    CrConConnPathC::disconnect(result);
    releaseResources();
    return true;
}

bool CrConConnPathH2MH8MMixedC::takeAccesses(CrConErrorC& result, bool send, bool& allowed)
{
    CrAceC* writer = send ? getMyAcePtr1() : getMyAcePtr2();
    CrAceC* reader = send ? getMyAcePtr2() : getMyAcePtr1();
    bool writerAllows = false;
    bool readerAllows = false;
    if (!writer->setWriteAccess(result, myConnectionId, this, writerAllows)) return false;
    if (!reader->setReadAccess(result, myConnectionId, this, readerAllows)) {
        CrConErrorC scratch;
        writer->resetWriteAccess(scratch, myConnectionId);
        return false;
    }
    allowed = writerAllows && readerAllows;
    return true;
}

void CrConConnPathH2MH8MMixedC::dropAccesses(bool send)
{
    CrAceC* writer = send ? getMyAcePtr1() : getMyAcePtr2();
    CrAceC* reader = send ? getMyAcePtr2() : getMyAcePtr1();
    CrConErrorC scratch;
    writer->resetWriteAccess(scratch, myConnectionId);
    reader->resetReadAccess(scratch, myConnectionId);
    activeOf(send) = false;
}

bool CrConConnPathH2MH8MMixedC::connectSides(CrConErrorC& result, bool send, bool noted)
{
    CrAceC* h2m = h2mAce();
    CrAceC* h8m = h8mAce();
    CrConErrorC scratch;
    if (outward(send)) {
        if (!connectedOf(!send)) h8mSlotToEnd();
        if (!joinSimpleConnect(send, noted)) {
            result.setError(CrConErrorC::InternalError);
            result.setConnId(myConnectionId);
            return false;
        }
        if (!h2m->connectTxTs(result, undefinedEnd())) {
            mixedPathDsp().disconnectSimpleConnect(simpleConnectOf(send));
            return false;
        }
        if (!h8m->connectRxTs(result, h8mEnd())) {
            h2m->disconnectTxTs(scratch);
            mixedPathDsp().disconnectSimpleConnect(simpleConnectOf(send));
            return false;
        }
    } else {
        if (!h2m->connectRxTs(result, undefinedEnd())) return false;
        h8mSlotToPath();
        if (!h8m->connectTxTs(result, h8mEnd())) {
            h8mSlotToEnd();
            h2m->disconnectRxTs(scratch);
            return false;
        }
        if (!joinSimpleConnect(send, noted)) {
            h8mSlotToEnd();
            h8m->disconnectTxTs(scratch);
            h2m->disconnectRxTs(scratch);
            result.setError(CrConErrorC::InternalError);
            result.setConnId(myConnectionId);
            return false;
        }
    }
    connectedOf(send) = true;
    return true;
}

bool CrConConnPathH2MH8MMixedC::takeConnection(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    myConnectionP = connection;
    myConnectionId = connId;
    CrConTimeSlotC own;
    if (h2mSlot(own)) return true;
    // An endpoint without a whole H2M slot cannot be reached this way.
    result.setError(CrConErrorC::NotAllowedForConnType);
    result.setConnId(connId);
    return false;
}

bool CrConConnPathH2MH8MMixedC::connectOneWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId,
                                              bool send)
{
    if (missingPartyOrChannel(__LINE__)) return false;
    if (connectedOf(send)) return true;
    if (!takeConnection(result, connection, connId)) return false;
    activeOf(send) = true;
    setPartnerTypes(false);
    bool allowed = false;
    if (!takeAccesses(result, send, allowed)) {
        activeOf(send) = false;
        setPartnerTypes(true);
        return false;
    }
    if (!allowed) return true;
    if (connectSides(result, send, myVariant.oneWayNotes)) return true;
    dropAccesses(send);
    setPartnerTypes(true);
    return false;
}

bool CrConConnPathH2MH8MMixedC::connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    return connectOneWay(result, connection, connId, true);
}

bool CrConConnPathH2MH8MMixedC::connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    return connectOneWay(result, connection, connId, false);
}

bool CrConConnPathH2MH8MMixedC::connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    if (missingPartyOrChannel(__LINE__)) return false;
    if (myTxConnected && myRxConnected) return true;
    if (!takeConnection(result, connection, connId)) return false;
    myTxActive = true;
    myRxActive = true;
    setPartnerTypes(false);
    bool receiveAllowed = false;
    bool sendAllowed = false;
    if (!takeAccesses(result, false, receiveAllowed)) {
        myTxActive = false;
        myRxActive = false;
        setPartnerTypes(true);
        return false;
    }
    if (!takeAccesses(result, true, sendAllowed)) {
        dropAccesses(false);
        myTxActive = false;
        setPartnerTypes(true);
        return false;
    }
    auto drop = [this]() {
        dropAccesses(false);
        dropAccesses(true);
        setPartnerTypes(true);
        return false;
    };
    if (receiveAllowed && sendAllowed) {
        CrConErrorC scratch;
        if (!getMyAcePtr2()->connectTwoWay(result, myConnChannel->rightChannelEnd())) return drop();
        if (!getMyAcePtr1()->connectTwoWay(result, myConnChannel->leftChannelEnd())) {
            getMyAcePtr2()->disconnectTwoWay(scratch);
            return drop();
        }
        if (!joinSimpleConnect(false, true)) {
            getMyAcePtr1()->disconnectTwoWay(scratch);
            getMyAcePtr2()->disconnectTwoWay(scratch);
            result.setError(CrConErrorC::InternalError);
            result.setConnId(connId);
            return drop();
        }
        if (!joinSimpleConnect(true, true)) {
            mixedPathDsp().disconnectSimpleConnect(myRxSimpleConnectId);
            getMyAcePtr1()->disconnectTwoWay(scratch);
            getMyAcePtr2()->disconnectTwoWay(scratch);
            result.setError(CrConErrorC::InternalError);
            result.setConnId(connId);
            return drop();
        }
        myTxConnected = true;
        myRxConnected = true;
        return true;
    }
    for (bool send : {false, true}) {
        if (!(send ? sendAllowed : receiveAllowed) || connectedOf(send)) continue;
        if (!connectSides(result, send, true)) return drop();
    }
    return true;
}

void CrConConnPathH2MH8MMixedC::disconnectOneWay(CrConErrorC& result, bool send)
{
    CrAceC* writer = send ? getMyAcePtr1() : getMyAcePtr2();
    CrAceC* reader = send ? getMyAcePtr2() : getMyAcePtr1();
    CrConErrorC own;
    if (reader != nullptr && !reader->disconnectRxTs(own)) result = own;
    // The H8M party's own slot goes back to it with its transmit side.
    if (!outward(send)) h8mSlotToEnd();
    if (writer != nullptr && !writer->disconnectTxTs(own)) result = own;
    if (connectedOf(send)) {
        leaveSimpleConnect(send, false);
        connectedOf(send) = false;
    }
    if (!activeOf(send)) return;
    if (writer != nullptr) writer->resetWriteAccess(own, myConnectionId);
    if (reader != nullptr) reader->resetReadAccess(own, myConnectionId);
    activeOf(send) = false;
}

void CrConConnPathH2MH8MMixedC::disconnectSend(CrConErrorC& result) { disconnectOneWay(result, true); }

void CrConConnPathH2MH8MMixedC::disconnectReceive(CrConErrorC& result) { disconnectOneWay(result, false); }

void CrConConnPathH2MH8MMixedC::disconnect(CrConErrorC& result)
{
    disconnectOneWay(result, false);
    disconnectOneWay(result, true);
}

bool CrConConnPathH2MH8MMixedC::stopDirection(bool send, bool readAccess)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    if (!connectedOf(send)) return true;
    CrConErrorC scratch;
    if (outward(send)) {
        h8mAce()->disconnectRxTs(scratch);
    } else {
        h8mSlotToEnd();
        h8mAce()->disconnectTxTs(scratch);
    }
    leaveSimpleConnect(send, readAccess);
    connectedOf(send) = false;
    return true;
}

bool CrConConnPathH2MH8MMixedC::removeAceWriteAccess(CrAceC* ace)
{
    return stopDirection(ace == getMyAcePtr1(), false);
}

bool CrConConnPathH2MH8MMixedC::removeAceReadAccess(CrAceC* ace)
{
    return stopDirection(ace == getMyAcePtr2(), true);
}

bool CrConConnPathH2MH8MMixedC::restoreAceReadAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    CrConErrorC scratch;
    return connectOneWay(scratch, myConnectionP, myConnectionId, ace == getMyAcePtr2());
}

bool CrConConnPathH2MH8MMixedC::restoreAceWriteAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    CrConErrorC scratch;
    return connectOneWay(scratch, myConnectionP, myConnectionId, ace == getMyAcePtr1());
}

bool CrConConnPathH2MH8MMixedC::setRxTs(CrAceC* ace, CrConTimeSlotC& slot)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    myRxTimeslot = slot;
    CrConErrorC scratch;
    if (ace == h8mAce()) {
        const bool toH8m = myVariant.h2mLeft;
        if (!connectedOf(toH8m)) return true;
        leaveSimpleConnect(toH8m, true);
        ace->disconnectRxTs(scratch);
        ace->connectRxTs(scratch, CrConChannelEndC(myConnectionId, slot, CrConTimeSlotC()));
        return true;
    }
    const bool toH2m = !myVariant.h2mLeft;
    if (!connectedOf(toH2m)) return true;
    leaveSimpleConnect(toH2m, true);
    // The H2M party hears the given slot.
    if (joinSimpleConnect(toH2m, false, &slot)) return true;
    traceConError("Failed to set rx timeslot, simple connect failed");
    return false;
}

bool CrConConnPathH2MH8MMixedC::startDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign,
                                              CrAceC* sender)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    if (sender != h8mAce()) return h8mAce()->startDtmfSignToRx(result, done, sign);
    // A DECT handset's digit is played to the H2M party; any other sends it on.
    if (sender->getAcsType() == CrAcsTypeDect) return h2mAce()->startDtmfSignToRx(result, done, sign);
    return sender->startDtmfSignToTx(result, done, sign);
}

bool CrConConnPathH2MH8MMixedC::stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    if (sender != h8mAce()) return h8mAce()->stopDtmfSignToRx(result, done);
    if (sender->getAcsType() == CrAcsTypeDect) return h2mAce()->stopDtmfSignToRx(result, done);
    return sender->stopDtmfSignToTx(result, done);
}
