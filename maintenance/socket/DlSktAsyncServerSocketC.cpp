#include "DlSktAsyncServerSocketC.h"

#include "DlMonTracer.h"
#include "DlSktDownstreamEventInterfaceC.h"
#include "DlSktRouting.h"

#include "ArTypData.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

const unsigned localConnectionPauseMs = 100;

}  // namespace

DlSktAsyncServerSocketC::DlSktAsyncServerSocketC(DlTypFamily family, DlTypSocketType type, unsigned int options,
                                                 DlTypApplicationPortC const& port)
    : DlSktAsyncSocketC(family, type, options, port, DlTypSktRoleServer), listening_(false), myEnableService(true)
{
}

void DlSktAsyncServerSocketC::setListeningStatus(bool listening)
{
    listening_ = listening;
    auto* signal = static_cast<DlSktChangeServerStateSig*>(
        OsLibDeviceSynchFacadeC::allocSig(sizeof(DlSktChangeServerStateSig), DlSktSigChangeServerState));
    if (signal == nullptr)
        return;
    signal->head.handle = handle();
    signal->listening = listening;
    if (!sendSignalToDlPrcProc(reinterpret_cast<void**>(&signal))) {
        OsLibDeviceSynchFacadeC::freeBuf(&signal);
        return;
    }
    SigRec* answer = dlSktAwaitAnswerUnlimited(DlSktSigChangeServerStateAns, 0);
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
}

bool DlSktAsyncServerSocketC::listen(DlTypError& error, DlTypAddressC const* bindAddress)
{
    dlMonTrace(DlMonTracerApi, "DlSktAsyncServerSocketC::listen %p", static_cast<void*>(this));
    bool result = false;
    if (!carryOut(DlSktListenRule, error, result))
        return result;
    if (listening_) {
        error = DlTypErrorFailed;
        return false;
    }
    if (myFamily == DlTypFamilyVindral) {
        if (myDownstreamInterfaceP != nullptr) {
            error = DlTypErrorNotAllowed;
            dlSktReport('W', 28315, static_cast<unsigned short>(myLocalPort), 0, 0);
            return false;
        }
        addSocket();
        setListeningStatus(true);
        return true;
    }
    if (myDownstreamInterfaceP == nullptr) {
        dlSktReport('W', 28316, static_cast<unsigned short>(myLocalPort), 0, 0);
        return false;
    }
    bool const listens = myDownstreamInterfaceP->listen(error, bindAddress);
    setListeningStatus(listens);
    return listens;
}

bool DlSktAsyncServerSocketC::close(DlTypError& error)
{
    setListeningStatus(false);
    return DlSktAsyncSocketC::close(error);
}

void DlSktAsyncServerSocketC::rearm()
{
    DlTypError error = DlTypErrorNone;
    close(error);
    open(error, nullptr);
    listen(error, nullptr);
}

void DlSktAsyncServerSocketC::handleClose(DlTypError)
{
    if (myEnableService)
        rearm();
}

bool DlSktAsyncServerSocketC::handleSktSig(SigRec*& signal)
{
    if (DlSktAsyncSocketC::handleSktSig(signal))
        return true;
    unsigned const size = OsLibDeviceSynchFacadeC::bufSize(&signal);
    switch (signal->sigNo) {
    case DlSktSigIncomingConnection: {
        if (size < DL_SKT_END(DlSktIncomingConnectionSig, localPort))
            break;
        auto const* incoming = reinterpret_cast<DlSktIncomingConnectionSig*>(signal);
        setListeningStatus(false);
        delete myRemoteAddress;
        myRemoteAddress =
            new DlTypTcpipAddressC(incoming->remoteIpAddress, DlTypApplicationPortC(incoming->remotePort));
        localAddress_ = DlTypTcpipAddressC(incoming->localIpAddress, DlTypApplicationPortC(incoming->localPort));
        handleIncomingConnection(myRemoteAddress);
        return true;
    }
    case DlSktSigLocalConnectionReq: {
        if (size < offsetof(DlSktAddressSigS, address) + DlTypAddressWrapper::recordSize)
            break;
        DlTypAddressC* peer = reinterpret_cast<DlSktAddressSigS*>(signal)->address.getAddressP();
        handleLocalConnection(peer);
        delete peer;
        return true;
    }
    case DlSktSigDisableService:
        handleDisableService();
        return true;
    case DlSktSigEnableService:
        handleEnableService();
        return true;
    case DlSktSigForceLocalBinding:
        handleForceLocalBinding();
        return true;
    default:
        return false;
    }
    dlMonTrace(DlMonTracerApi, "DlSktAsyncServerSocketC::handleSktSig: 0x%04X of %u bytes dropped", signal->sigNo,
               size);
    return true;
}

void DlSktAsyncServerSocketC::closeConnectionAfterTimeout(unsigned int ms) const
{
    if (myDownstreamInterfaceP != nullptr)
        myDownstreamInterfaceP->closeConnectionAfterTimeout(ms);
}

void DlSktAsyncServerSocketC::joinIpMulticastGroup(ArIpAddressC const& group) const
{
    if (myFamily == DlTypFamilyInternet && myType == DlTypSocketTypeDgram && myDownstreamInterfaceP != nullptr)
        myDownstreamInterfaceP->joinIpMulticastGroup(group);
    else
        dlSktReport('W', 28415, 0, static_cast<unsigned short>(myLocalPort), 0);
}

void DlSktAsyncServerSocketC::leaveIpMulticastGroup(ArIpAddressC const& group) const
{
    if (myFamily == DlTypFamilyInternet && myType == DlTypSocketTypeDgram && myDownstreamInterfaceP != nullptr)
        myDownstreamInterfaceP->leaveIpMulticastGroup(group);
    else
        dlSktReport('W', 28415, 2, static_cast<unsigned short>(myLocalPort), 0);
}

void DlSktAsyncServerSocketC::handleDisableService()
{
    myEnableService = false;
    DlTypError error = DlTypErrorNone;
    close(error);
}

void DlSktAsyncServerSocketC::handleEnableService()
{
    myEnableService = true;
    mySocketOptions &= ~static_cast<unsigned int>(DlTypSocketLocalBind);
    rearm();
}

void DlSktAsyncServerSocketC::handleForceLocalBinding()
{
    myEnableService = true;
    mySocketOptions |= DlTypSocketLocalBind;
    rearm();
}

void DlSktAsyncServerSocketC::answerLocalConnection(bool accepted) const
{
    auto* answer = static_cast<DlSktLocalConnectionAnswerS*>(
        OsLibDeviceSynchFacadeC::allocSig(sizeof(DlSktLocalConnectionAnswerS), DlSktSigLocalConnectionAns));
    if (answer == nullptr)
        return;
    answer->accepted = accepted;
    auto* sig = reinterpret_cast<SigRec*>(answer);
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_iaSrvTelnetProc, true);
}

void DlSktAsyncServerSocketC::handleLocalConnection(DlTypAddressC const* peer)
{
    if (peer == nullptr || !listening_) {
        answerLocalConnection(false);
        return;
    }
    if (myDownstreamInterfaceP != nullptr) {
        setListeningStatus(false);
        myDownstreamInterfaceP->close();
        dropTransport();
    }
    bool accepted = true;
    if (peer->getFamily() == DlTypFamilyVindral) {
        std::this_thread::sleep_for(std::chrono::milliseconds(localConnectionPauseMs));
        DlTypError error = DlTypErrorNone;
        myDownstreamInterfaceP = DlSktDownstreamEventInterfaceC::open(
            handle(), peer->getFamily(), myType, mySocketOptions, mySocketRole, error, myLocalPort, peer);
        if (myDownstreamInterfaceP != nullptr) {
            setListeningStatus(false);
            delete myRemoteAddress;
            myRemoteAddress = peer->clone();
        } else {
            accepted = false;
        }
    }
    answerLocalConnection(accepted);
    if (accepted) {
        handleIncomingConnection(peer);
        return;
    }
    listenAgain();
}

void DlSktAsyncServerSocketC::listenAgain()
{
    DlTypError error = DlTypErrorNone;
    unsigned short const port = myLocalPort;
    switch (myFamily) {
    case DlTypFamilyInternet:
        if (!open(error, nullptr))
            dlSktReport('W', 28370, port, error, 0);
        if (!listen(error, nullptr))
            dlSktReport('W', 28371, port, error, 0);
        break;
    case DlTypFamilyVindral:
        if (!listen(error, nullptr))
            dlSktReport('W', 28371, port, error, 0);
        break;
    default:
        dlSktReport('W', 28372, port, myFamily, 0);
        break;
    }
}

DlSktHandle DlSktAsyncServerSocketC::findListenerSocket(DlTypApplicationPortC const& port,
                                                         unsigned int& ownerProcessId) const
{
    auto* signal = static_cast<DlSktFindListenerS*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DlSktFindListenerS), DlSktSigFindListener));
    if (signal == nullptr)
        return 0;
    signal->family = DlTypFamilyInternet;
    signal->port = static_cast<unsigned short>(port);
    signal->owner = 0;
    if (!sendSignalToDlPrcProc(reinterpret_cast<void**>(&signal))) {
        OsLibDeviceSynchFacadeC::freeBuf(&signal);
        return 0;
    }
    SigRec* answer = dlSktAwaitAnswerUnlimited(DlSktSigFindListenerAns, 0);
    if (answer == nullptr)
        return 0;
    DlSktHandle listener = 0;
    if (OsLibDeviceSynchFacadeC::bufSize(&answer) >= DL_SKT_END(DlSktFindListenerS, owner)) {
        auto const* found = reinterpret_cast<DlSktFindListenerS*>(answer);
        listener = found->head.handle;
        ownerProcessId = found->owner;
    }
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return listener;
}

DlSktHandle DlSktAsyncServerSocketC::makeLocalConnection(DlTypAddressC const* peer, DlTypApplicationPortC const& port)
{
    unsigned int owner = 0;
    DlSktHandle const listener = findListenerSocket(port, owner);
    if (listener == 0)
        return 0;
    unsigned short const portNumber = port;
    if (peer == nullptr) {
        dlSktReport('E', 28374, 0, 0, portNumber);
        return 0;
    }
    switch (peer->getFamily()) {
    case DlTypFamilyInternet: {
        char text[1024];
        std::snprintf(text, sizeof text,
                      "It is not possible to make a connection to a LOCAL> application from the REMOTE> prompt, "
                      "sorry.\r\nIf remote access is allowed, you should be able to access this service by "
                      "connecting to port %d with a telnet client\r\n",
                      portNumber);
        ArTypDataStruct* data = arLibDataAllocBuf(HeapStr(text), 0);
        DlTypError error = DlTypErrorNone;
        send(data, error, myRemoteAddress);
        return 0;
    }
    case DlTypFamilyVindral: {
        auto* request = static_cast<DlSktAddressSigS*>(
            OsLibDeviceSynchFacadeC::allocSig(sizeof(DlSktAddressSigS), DlSktSigLocalConnectionReq));
        if (request == nullptr)
            return 0;
        request->head.handle = listener;
        request->address.set(peer);
        OsLibDeviceSynchFacadeC::send(&request, owner);
        OsLibDeviceSynchFacadeC::freeBuf(&request);
        SigRec* answer = dlSktAwaitAnswer(DlSktSigLocalConnectionAns, DL_SKT_END(DlSktLocalConnectionAnswerS, accepted));
        if (answer == nullptr) {
            dlSktReport('E', 28381, peer->getFamily(), portNumber, 0);
            return 0;
        }
        bool const accepted = reinterpret_cast<DlSktLocalConnectionAnswerS*>(answer)->accepted;
        OsLibDeviceSynchFacadeC::freeBuf(&answer);
        return accepted ? listener : 0;
    }
    default:
        dlSktReport('E', 28373, peer->getFamily(), portNumber, 0);
        return 0;
    }
}
