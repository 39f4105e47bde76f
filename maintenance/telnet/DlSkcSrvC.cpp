#include "DlSkcSrvC.h"

#include "DlSkcLstC.h"
#include "DlSkcServerSocketC.h"

#include "DlMonTracer.h"
#include "DlSktRouting.h"
#include "DlSktSignals.h"

#include "ArTypData.h"
#include "ConstStr.h"
#include "OsLibDeviceSynchFacadeC.h"

namespace {

// The session's socket while it exists as a listener's server socket.
DlSkcServerSocketC* liveSocket(DlSktAsyncSocketC* socket)
{
    if (!DlSktAsyncSocketC::validateInstance(socket))
        return nullptr;
    auto* server = dynamic_cast<DlSkcServerSocketC*>(socket);
    return server != nullptr && server->isValid() ? server : nullptr;
}

}  // namespace

DlSkcSrvC::DlSkcSrvC()
    : myServerSocketP(nullptr), myStopReqFlag(false), myBrokenLink(false), myWaitingForSendAllowed(false),
      myFlowControl(lowMark, highMark), mySaturated(false), myDropReportArmed(true), myServerId(0)
{
}

DlSkcSrvC::~DlSkcSrvC()
{
    for (ArTypDataStruct*& data : myQueue)
        arLibDataFreeBuf(data);
}

void DlSkcSrvC::handleSig(SigRec*& signal) { DlSktAsyncSocketC::handleSig(signal); }

void DlSkcSrvC::setServerSocket(DlSkcServerSocketC* socket) { myServerSocketP = socket; }

DlTypAddressC const* DlSkcSrvC::getRemoteAddress() const
{
    return myServerSocketP == nullptr ? nullptr : myServerSocketP->getRemoteAddress();
}

unsigned short DlSkcSrvC::port() const
{
    return myServerSocketP == nullptr ? 0 : static_cast<unsigned short>(myServerSocketP->getLocalPort());
}

bool DlSkcSrvC::send(String const& text)
{
    ArTypDataStruct* data = arLibDataAllocBuf(text, 0);
    return _send(data);
}

bool DlSkcSrvC::send(char const* text) { return send(ConstStr(text)); }

bool DlSkcSrvC::send(char const* text, unsigned short length)
{
    ArTypDataStruct* data = arLibDataAllocBuf(reinterpret_cast<unsigned char const*>(text), length, 0);
    return _send(data);
}

bool DlSkcSrvC::_send(ArTypDataStruct*& data)
{
    if (data == nullptr) {
        dlSktReport('W', 28377, OsLibDeviceSynchFacadeC::getCurrentPid(), port(), 0);
        return true;
    }
    if (myBrokenLink) {
        arLibDataFreeBuf(data);
        return false;
    }
    unsigned short const length = data->dataLen;
    bool dropped = false;
    if (myQueue.empty()) {
        myQueue.push_back(data);
    } else if (myFlowControl.getLevel() <= dropLevel) {
        ArTypDataStruct*& last = myQueue.back();
        if (last == nullptr) {
            dlSktReport('W', 28389, 0, OsLibDeviceSynchFacadeC::getCurrentPid(), 0);
            for (ArTypDataStruct*& queued : myQueue)
                arLibDataFreeBuf(queued);
            myQueue.clear();
            myFlowControl.reset();
            dropped = true;
        } else if (last->dataLen + length <= mergeSize) {
            ArTypDataStruct* merged = arLibDataAllocBuf(static_cast<unsigned short>(last->dataLen + length));
            if (merged == nullptr) {
                myQueue.push_back(data);
            } else {
                merged->append(last);
                merged->append(data);
                arLibDataFreeBuf(last);
                arLibDataFreeBuf(data);
                last = merged;
            }
        } else {
            myQueue.push_back(data);
        }
    } else {
        dropped = true;
    }
    if (dropped) {
        arLibDataFreeBuf(data);
        if (myDropReportArmed) {
            dlSktReport('W', 28366, 0, port(), 0);
            myDropReportArmed = false;
        }
        return !myFlowControl.isBlocked();
    }
    data = nullptr;
    myFlowControl.incrLevel(length);
    if (myFlowControl.isBlocked())
        mySaturated = true;
    if (!myWaitingForSendAllowed)
        write();
    return !myFlowControl.isBlocked();
}

bool DlSkcSrvC::write()
{
    if (myServerSocketP == nullptr)
        return false;
    bool sent = true;
    while (sent && !myQueue.empty()) {
        ArTypDataStruct* data = myQueue.front();
        myQueue.pop_front();
        if (data == nullptr) {
            dlSktReport('W', 28378, OsLibDeviceSynchFacadeC::getCurrentPid(), port(), 0);
            continue;
        }
        unsigned short const length = data->dataLen;
        DlTypError error = DlTypErrorNone;
        if (!myServerSocketP->send(data, error, nullptr)) {
            myWaitingForSendAllowed = true;
            sent = false;
        }
        arLibDataFreeBuf(data);
        myFlowControl.decrLevel(length);
        if (mySaturated && !myFlowControl.isBlocked()) {
            mySaturated = false;
            tellOwner(ArSktOutputNotSaturated);
        }
    }
    return sent;
}

void DlSkcSrvC::decongest()
{
    myDropReportArmed = true;
    if (myWaitingForSendAllowed) {
        myWaitingForSendAllowed = false;
        write();
        return;
    }
    write();
    dlSktReport('W', 28210, port(), 0, 0);
}

bool DlSkcSrvC::stop(bool brokenLink)
{
    unsigned int const caller = OsLibDeviceSynchFacadeC::getCurrentPid();
    if (DlSktAsyncSocketC::validateInstance(myServerSocketP) && myServerSocketP->getApplicationProcId() != caller) {
        dlSktReport('W', 28367, myServerSocketP->getApplicationProcId(), caller, port());
        dlMonTrace(DlMonTracerApi, "DlSkcSrvC::stop from 0x%08X, not the socket's owner", caller);
    }
    myBrokenLink = brokenLink;
    if (myStopReqFlag)
        return false;
    myStopReqFlag = true;
    lastAction();
    if (DlSkcServerSocketC* socket = liveSocket(myServerSocketP))
        socket->stopForwardingToServer();
    return tellOwner(ArSktStopReq);
}

bool DlSkcSrvC::tellOwner(unsigned int sigNo) const
{
    DlSkcServerSocketC* socket = liveSocket(myServerSocketP);
    if (socket == nullptr)
        return false;
    auto* signal =
        static_cast<ArSktSessionSigS*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(ArSktSessionSigS), sigNo));
    if (signal == nullptr)
        return false;
    signal->head.handle = socket->handle();
    signal->listener = dlSktHandleOf(socket->getLstP());
    bool const sent = OsLibDeviceSynchFacadeC::send(&signal, socket->getApplicationProcId()) != 0;
    OsLibDeviceSynchFacadeC::freeBuf(&signal);
    return sent;
}
