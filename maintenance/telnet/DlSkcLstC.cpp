#include "DlSkcLstC.h"

#include "DlSkcServerSocketC.h"
#include "DlSkcSrvC.h"

#include "DlSktRouting.h"
#include "DlSktSignals.h"

#include "OsLibDeviceSynchFacadeC.h"


ArLib::MutexC DlSkcLstC::ourMutexProtection(ArLib::MutexC::RecursivePrioInherit);

DlSkcLstC::DlSkcLstC(DlTypApplicationPortC const& port, unsigned char srvNbrMax, DlTypFamily family,
                     DlTypSocketType type, unsigned int options)
    : myNumberOfServer(0), mySrvNbrMax(srvNbrMax), myPort(port), myListenerSocket(nullptr), myListening(nullptr),
      myClosing(false)
{
    setUpListenerSocket(new DlSkcServerSocketC(port, family, type, options, this));
}

DlSkcLstC::~DlSkcLstC()
{
    myClosing = true;
    std::set<DlSkcServerSocketC*> servers;
    {
        LockS lock(*this);
        servers.swap(myServers);
    }
    for (DlSkcServerSocketC* socket : servers) {
        DlSkcSrvC* server = socket->getServerPtr();
        socket->setServerPtr(nullptr);
        if (server != nullptr)
            server->setServerSocket(nullptr);
        delete server;
        delete socket;
    }
    delete myListenerSocket;
    delete myListening;
}

bool DlSkcLstC::handleSig(SigRec*& signal)
{
    if (signal == nullptr)
        return false;
    if ((signal->sigNo >> 8) == 0x5A) {
        if (OsLibDeviceSynchFacadeC::bufSize(&signal) < DL_SKT_END(ArSktSessionSigS, listener) ||
            reinterpret_cast<ArSktSessionSigS*>(signal)->listener != dlSktHandleOf(this))
            return false;
        return handleArSktSig(signal);
    }
    unsigned int const family = signal->sigNo >> 8;
    unsigned int const operation = signal->sigNo & 0xFF;
    if (DlSktAsyncSocketC::handleSig(signal))
        return true;
    sktError(family, operation, 0);
    return false;
}

void DlSkcLstC::setUpListenerSocket(DlSkcServerSocketC* socket)
{
    DlTypError error = DlTypErrorNone;
    switch (socket->getSocketFamily()) {
    case DlTypFamilyInternet:
        myListening = socket;
        if (!socket->open(error, nullptr)) {
            sktError(error, 0, 0);
            return;
        }
        if (getNumberOfServer() >= mySrvNbrMax) {
            myListening = nullptr;
            myListenerSocket = socket;
            return;
        }
        if (!socket->listen(error, nullptr))
            sktError(error, 0, 0);
        return;
    case DlTypFamilyVindral:
        myListening = socket;
        if (getNumberOfServer() < mySrvNbrMax && !socket->listen(error, nullptr))
            sktError(error, 0, 0);
        return;
    default:
        myListening = socket;
        sktError(0, 0, 0);
        return;
    }
}

void DlSkcLstC::startListeningOnListenerSocket()
{
    if (myListenerSocket == nullptr)
        return;
    if (myListenerSocket->getSocketFamily() > DlTypFamilyInternet) {
        sktError(0, 0, 0);
        return;
    }
    DlTypError error = DlTypErrorNone;
    if (!myListenerSocket->listen(error, nullptr)) {
        sktError(error, 0, 0);
        return;
    }
    myListening = myListenerSocket;
    myListenerSocket = nullptr;
}

void DlSkcLstC::connectionAccepted(DlSkcServerSocketC* socket)
{
    if (myListening == socket)
        myListening = nullptr;
    newConnection(socket);
    incNumberOfServer();
    if (getNumberOfServer() > mySrvNbrMax)
        return;
    setUpListenerSocket(new DlSkcServerSocketC(myPort, socket->getSocketFamily(), socket->getSocketType(),
                                               socket->getSocketOptions(), this));
}

void DlSkcLstC::serverSocketGone(DlSkcServerSocketC* socket)
{
    removeServer(socket);
    if (myClosing)
        return;
    if (getNumberOfServer() == mySrvNbrMax)
        startListeningOnListenerSocket();
    decNumberOfServer();
}

void DlSkcLstC::storeServer(DlSkcServerSocketC* socket)
{
    LockS lock(*this);
    myServers.insert(socket);
}

void DlSkcLstC::removeServer(DlSkcServerSocketC* socket)
{
    LockS lock(*this);
    myServers.erase(socket);
}

bool DlSkcLstC::findServer(DlSkcServerSocketC const* socket) const
{
    LockS lock(*this);
    return myServers.count(const_cast<DlSkcServerSocketC*>(socket)) != 0;
}

DlSkcServerSocketC* DlSkcLstC::serverOfHandle(DlSktHandle handle) const
{
    LockS lock(*this);
    for (DlSkcServerSocketC* socket : myServers)
        if (dlSktHandleOf(socket) == handle)
            return socket;
    return nullptr;
}

void DlSkcLstC::dropForeignServers()
{
    LockS lock(*this);
    for (auto it = myServers.begin(); it != myServers.end();) {
        DlSkcLstC* const other = (*it)->getLstP();
        if (other == this) {
            ++it;
            continue;
        }
        sktError(dlSktHandleOf(other), dlSktHandleOf(this), static_cast<unsigned short>(myPort));
        it = myServers.erase(it);
    }
}

bool DlSkcLstC::findServer(unsigned short serverId, DlSkcServerSocketC*& found)
{
    LockS lock(*this);
    dropForeignServers();
    for (DlSkcServerSocketC* socket : myServers) {
        DlSkcSrvC const* server = socket->getServerPtr();
        if (server != nullptr && server->getServerId() == serverId) {
            found = socket;
            return true;
        }
    }
    return false;
}

bool DlSkcLstC::serverExist(unsigned short serverId)
{
    DlSkcServerSocketC* found = nullptr;
    return findServer(serverId, found);
}

unsigned char DlSkcLstC::getNumberOfServer() const
{
    LockS lock(*this);
    return myNumberOfServer;
}

void DlSkcLstC::incNumberOfServer()
{
    LockS lock(*this);
    ++myNumberOfServer;
}

void DlSkcLstC::decNumberOfServer()
{
    LockS lock(*this);
    if (myNumberOfServer > 0)
        --myNumberOfServer;
}

void DlSkcLstC::sktError(unsigned long long p1, unsigned long long p2, unsigned long long p3) const
{
    dlSktReport('E', 28406, p1, p2, p3);
}
