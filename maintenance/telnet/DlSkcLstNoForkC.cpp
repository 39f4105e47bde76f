#include "DlSkcLstNoForkC.h"

#include "DlSkcServerSocketC.h"
#include "DlSkcSrvC.h"

#include "DlMonTracer.h"
#include "DlSktRouting.h"
#include "DlSktSignals.h"

#include "OsLibDeviceSynchFacadeC.h"

void DlSkcLstNoForkC::newConnection(DlSkcServerSocketC* socket)
{
    storeServer(socket);
    DlSkcSrvC* server = createServer();
    if (server == nullptr)
        return;
    socket->setServerPtr(server);
    server->setServerSocket(socket);
    server->start();
}

bool DlSkcLstNoForkC::forwardToServer(SigRec** signal, unsigned short serverId)
{
    bool found = false;
    {
        LockS lock(*this);
        DlSkcServerSocketC* socket = nullptr;
        if (findServer(serverId, socket) && socket->getServerPtr() != nullptr) {
            found = true;
            socket->getServerPtr()->handleSig(*signal);
        }
    }
    OsLibDeviceSynchFacadeC::freeBuf(signal);
    return found;
}

void DlSkcLstNoForkC::forwardToAllServers(SigRec** signal)
{
    {
        LockS lock(*this);
        dropForeignServers();
        for (DlSkcServerSocketC* socket : myServers) {
            DlSkcSrvC* server = socket->getServerPtr();
            if (server == nullptr)
                continue;
            auto* copy = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(signal)));
            if (copy == nullptr)
                continue;
            server->handleSig(copy);
            OsLibDeviceSynchFacadeC::freeBuf(&copy);
        }
    }
    OsLibDeviceSynchFacadeC::freeBuf(signal);
}

bool DlSkcLstNoForkC::handleArSktSig(SigRec* signal)
{
    unsigned int const sigNo = signal->sigNo;
    if (sigNo != ArSktStopReq && sigNo != ArSktOutputNotSaturated) {
        dlSktReport('W', 47802, sigNo >> 8, sigNo & 0xFF, 0);
        return false;
    }
    // Only a session of this program may have its socket deleted.
    unsigned int const sender = OsLibDeviceSynchFacadeC::sender(&signal);
    DlSkcServerSocketC* socket = serverOfHandle(reinterpret_cast<ArSktSessionSigS*>(signal)->head.handle);
    if (OsLibDeviceSynchFacadeC::procType(sender) != 1 || socket == nullptr) {
        dlMonTrace(DlMonTracerApi, "DlSkcLstNoForkC: 0x%04X from 0x%08X for no socket of the listener dropped", sigNo,
                   sender);
        return false;
    }
    DlSkcSrvC* server = socket->getServerPtr();
    if (sigNo == ArSktOutputNotSaturated)
        return server != nullptr && server->handleUnsaturated();
    socket->setServerPtr(nullptr);
    if (server != nullptr)
        server->setServerSocket(nullptr);
    delete server;
    removeServer(socket);
    delete socket;
    return true;
}
