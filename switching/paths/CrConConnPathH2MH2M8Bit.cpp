#include "CrConConnPathH2MH2M8Bit.h"

#include "CrConErrorC.h"
#include "CrDspInterfaceC.h"

namespace {

const unsigned pathRecord8Bit = 0;
char const* const allocateFailed = "Path H2MH2M8Bit allocate failed, allocSimpleConnect failed";

CrDspInterfaceC& pathDsp() { return *CrDspInterfaceC::getInstance(); }

// The endpoint's H2M slot; false unless it is a whole byte (halves: a
// 4-bit half, in the mode of its half).
bool h2mSlotOf(CrAceC* ace, bool halves, CrConTimeSlotC& slot)
{
    unsigned char highway = 255;
    unsigned char timeslot = 255;
    const int kind = ace->getH2MHighwayTimeslot(highway, timeslot);
    slot = CrConTimeSlotC(highway, timeslot);
    if (!halves) return kind == 1 || kind == 2;
    if (kind != 3 && kind != 4) return false;
    slot.setNibble(kind == 3 ? CrConTimeSlotC::ModeLow : CrConTimeSlotC::ModeHigh);
    return true;
}

}  // namespace

CrConConnPathH2MH2M8Bit::CrConConnPathH2MH2M8Bit(unsigned connId, CrAceC* ace1, CrAceC* ace2)
    : CrConConnPathC("H2MH2M8Bit")
{
    myConnectionId = connId;
    setMyAcePtr1(ace1);
    setMyAcePtr2(ace2);
}

CrConConnPathH2MH2M8Bit::~CrConConnPathH2MH2M8Bit()
{
    // The DSP's simple connects go with the path, whether or not the
    // connection deallocated it.
    releaseSimpleConnects();
    setMyAcePtr1(nullptr);
    setMyAcePtr2(nullptr);
}

void CrConConnPathH2MH2M8Bit::releaseSimpleConnects()
{
    stopOneWay(true);
    stopOneWay(false);
    if (myTxSimpleConnectId.isValid()) pathDsp().deallocResource(myTxSimpleConnectId);
    if (myRxSimpleConnectId.isValid()) pathDsp().deallocResource(myRxSimpleConnectId);
}

bool CrConConnPathH2MH2M8Bit::takeSimpleConnects(unsigned record, bool noted)
{
    traceConnPath(record);
    if (!myTxSimpleConnectId.isValid() && !pathDsp().allocSimpleConnect(myTxSimpleConnectId)) {
        if (noted) traceConError(allocateFailed);
        return false;
    }
    if (!myRxSimpleConnectId.isValid() && !pathDsp().allocSimpleConnect(myRxSimpleConnectId)) {
        pathDsp().deallocResource(myTxSimpleConnectId);
        if (noted) traceConError(allocateFailed);
        return false;
    }
    return true;
}

bool CrConConnPathH2MH2M8Bit::allocate(CrConErrorC& result)
{
    if (takeSimpleConnects(pathRecord8Bit, true)) return true;
    result.setError(CrConErrorC::InternalError);
    result.setConnId(myConnectionId);
    return false;
}

bool CrConConnPathH2MH2M8Bit::deallocate(CrConErrorC& result)
{
    disconnect(result);
    releaseSimpleConnects();
    return true;
}

bool CrConConnPathH2MH2M8Bit::connectOneWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId,
                                            bool send, bool halves)
{
    if (!halves && checkIfNullAce1and2(this, __LINE__)) return false;
    CrAceC* writer = send ? getMyAcePtr1() : getMyAcePtr2();
    CrAceC* reader = send ? getMyAcePtr2() : getMyAcePtr1();
    CrDspResourceIdC& simpleConnect = simpleConnectOf(send);
    if (writer == nullptr || reader == nullptr || !simpleConnect.isValid()) {
        if (send) traceConError("Path H2MH2M8Bit connectSend failed, DSP tx resource not valid");
        return false;
    }
    myConnectionP = connection;
    myConnectionId = connId;
    bool& connected = send ? myTxConnected : myRxConnected;
    bool& active = send ? myTxActive : myRxActive;
    if (connected) return true;
    CrConTimeSlotC from;
    CrConTimeSlotC to;
    if (!h2mSlotOf(writer, halves, from) || !h2mSlotOf(reader, halves, to)) {
        // Neither endpoint can be reached this way: a failure, not a success.
        result.setError(CrConErrorC::NotAllowedForConnType);
        result.setConnId(connId);
        return false;
    }
    if (!halves) setPartnerTypes(false);
    CrConErrorC scratch;
    bool readerAllows = false;
    bool writerAllows = false;
    if (!reader->setReadAccess(result, connId, this, readerAllows)) return false;
    if (!writer->setWriteAccess(result, connId, this, writerAllows)) {
        reader->resetReadAccess(scratch, connId);
        return false;
    }
    active = true;
    if (!readerAllows || !writerAllows) return true;
    auto undo = [&](int stage) {
        if (stage > 1) writer->disconnectTxTs(scratch);
        if (stage > 0) pathDsp().disconnectSimpleConnect(simpleConnect);
        reader->resetReadAccess(scratch, connId);
        writer->resetWriteAccess(scratch, connId);
        active = false;
        return false;
    };
    const CrConChannelEndC undefinedEnd(connId, CrConTimeSlotC(), CrConTimeSlotC());
    if (!pathDsp().connectSimpleConnect(simpleConnect, from, to, crDspAttenuationEnum(0))) {
        result.setError(CrConErrorC::InternalError);
        result.setConnId(connId);
        return undo(0);
    }
    if (!writer->connectTxTs(result, undefinedEnd)) return undo(1);
    if (!reader->connectRxTs(result, undefinedEnd)) return undo(2);
    connected = true;
    return true;
}

bool CrConConnPathH2MH2M8Bit::connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    return connectOneWay(result, connection, connId, true, false);
}

bool CrConConnPathH2MH2M8Bit::connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    return connectOneWay(result, connection, connId, false, false);
}

void CrConConnPathH2MH2M8Bit::disconnectOneWay(CrConErrorC& result, bool send)
{
    CrAceC* writer = send ? getMyAcePtr1() : getMyAcePtr2();
    CrAceC* reader = send ? getMyAcePtr2() : getMyAcePtr1();
    CrConErrorC own;
    if (writer != nullptr && !writer->disconnectTxTs(own)) result = own;
    if (reader != nullptr && !reader->disconnectRxTs(own)) result = own;
    stopOneWay(send);
    bool& active = send ? myTxActive : myRxActive;
    if (!active) return;
    if (reader != nullptr) reader->resetReadAccess(own, myConnectionId);
    if (writer != nullptr) writer->resetWriteAccess(own, myConnectionId);
    active = false;
}

void CrConConnPathH2MH2M8Bit::stopOneWay(bool send)
{
    bool& connected = send ? myTxConnected : myRxConnected;
    if (!connected) return;
    pathDsp().disconnectSimpleConnect(simpleConnectOf(send));
    connected = false;
}

void CrConConnPathH2MH2M8Bit::disconnectSend(CrConErrorC& result) { disconnectOneWay(result, true); }

void CrConConnPathH2MH2M8Bit::disconnectReceive(CrConErrorC& result) { disconnectOneWay(result, false); }

bool CrConConnPathH2MH2M8Bit::setRxTs(CrAceC* ace, CrConTimeSlotC& slot)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    myRxTimeslot = slot;
    const bool first = ace == getMyAcePtr1();
    if (!first && ace != getMyAcePtr2()) return false;
    // Party 1 hears the given slot over the receive simple connect, party 2
    // over the send one.
    CrDspResourceIdC& simpleConnect = simpleConnectOf(!first);
    CrConTimeSlotC own;
    h2mSlotOf(ace, false, own);
    pathDsp().disconnectSimpleConnect(simpleConnect);
    if (pathDsp().connectSimpleConnect(simpleConnect, slot, own, crDspAttenuationEnum(0))) return true;
    traceConError("Failed to set rx timeslot, simple connect failed");
    return false;
}

bool CrConConnPathH2MH2M8Bit::removeAceWriteAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    stopOneWay(ace == getMyAcePtr1());
    return true;
}

bool CrConConnPathH2MH2M8Bit::removeAceReadAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    stopOneWay(ace == getMyAcePtr2());
    return true;
}

bool CrConConnPathH2MH2M8Bit::restoreAceReadAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    const bool send = ace == getMyAcePtr2();
    if (send ? myTxConnected : myRxConnected) return true;
    CrConErrorC scratch;
    return send ? connectSend(scratch, myConnectionP, myConnectionId)
                : connectReceive(scratch, myConnectionP, myConnectionId);
}

bool CrConConnPathH2MH2M8Bit::restoreAceWriteAccess(CrAceC* ace)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    const bool send = ace == getMyAcePtr1();
    if (send ? myTxConnected : myRxConnected) return true;
    CrConErrorC scratch;
    return send ? connectSend(scratch, myConnectionP, myConnectionId)
                : connectReceive(scratch, myConnectionP, myConnectionId);
}

bool CrConConnPathH2MH2M8Bit::startDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign,
                                            CrAceC* sender)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    CrAceC* other = sender == getMyAcePtr1() ? getMyAcePtr2() : getMyAcePtr1();
    return other->startDtmfSignToRx(result, done, sign);
}

bool CrConConnPathH2MH2M8Bit::stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender)
{
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    CrAceC* other = sender == getMyAcePtr1() ? getMyAcePtr2() : getMyAcePtr1();
    return other->stopDtmfSignToRx(result, done);
}

bool CrConConnPathH2MH2M8Bit::getPeerH2MHwTs(CrAceC* ace, unsigned char& highway, unsigned char& slot)
{
    highway = 255;
    slot = 255;
    if (checkIfNullAce1and2(this, __LINE__)) return false;
    CrAceC* other = ace == getMyAcePtr1() ? getMyAcePtr2() : getMyAcePtr1();
    other->getH2MHighwayTimeslot(highway, slot);
    return true;
}
