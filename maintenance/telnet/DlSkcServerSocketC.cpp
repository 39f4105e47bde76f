#include "DlSkcServerSocketC.h"

#include "DlSkcLstC.h"
#include "DlSkcSrvC.h"

#include "DlSktRouting.h"

#include "ArTypData.h"

namespace {

enum : unsigned int { EventClose = 0, EventData = 1, EventDelivery = 2, EventSendAllowed = 3, EventServerId = 4 };

}  // namespace

DlSkcServerSocketC::DlSkcServerSocketC(DlTypApplicationPortC const& port, DlTypFamily family, DlTypSocketType type,
                                       unsigned int options, DlSkcLstC* listener)
    : DlSktAsyncServerSocketC(family, type, options, port), myListenerP(listener), myServerP(nullptr),
      myForwardEventToServer(true), myValid(true), myCounted(false)
{
}

DlSkcServerSocketC::~DlSkcServerSocketC()
{
    myValid = false;
    if (myCounted && myListenerP != nullptr)
        myListenerP->serverSocketGone(this);
}

DlSkcSrvC* DlSkcServerSocketC::serverFor(unsigned int event) const
{
    if (myServerP == nullptr)
        dlSktReport('E', 28419, event, static_cast<unsigned short>(myLocalPort), getRemoteIpAddress());
    return myServerP;
}

void DlSkcServerSocketC::handleData(ArTypDataStruct*& data, DlTypAddressC const*)
{
    if (!myForwardEventToServer)
        return;
    if (DlSkcSrvC* server = serverFor(EventData))
        server->processInput(data);
}

void DlSkcServerSocketC::handleDeliveryConfirmed()
{
    if (!myForwardEventToServer)
        return;
    if (DlSkcSrvC* server = serverFor(EventDelivery))
        server->dataAck();
}

void DlSkcServerSocketC::handleSendAllowed(DlTypAddressC const*)
{
    if (!myForwardEventToServer)
        return;
    if (DlSkcSrvC* server = serverFor(EventSendAllowed))
        server->decongest();
}

void DlSkcServerSocketC::handleClose(DlTypError)
{
    if (!myForwardEventToServer)
        return;
    if (DlSkcSrvC* server = serverFor(EventClose))
        server->stop(true);
}

void DlSkcServerSocketC::handleDeferredClose(DlTypError error) { handleClose(error); }

void DlSkcServerSocketC::handleIncomingConnection(DlTypAddressC const*)
{
    if (myListenerP == nullptr)
        return;
    myCounted = true;
    myListenerP->connectionAccepted(this);
}

unsigned short DlSkcServerSocketC::getServerId() const
{
    DlSkcSrvC const* server = serverFor(EventServerId);
    return server == nullptr ? 0 : server->getServerId();
}

unsigned int DlSkcServerSocketC::getRemoteIpAddress() const
{
    DlTypAddressC const* remote = getRemoteAddress();
    if (remote == nullptr)
        return 0;
    if (remote->getFamily() != DlTypFamilyInternet)
        return 0xFFFFFFFF;
    return static_cast<DlTypTcpipAddressC const*>(remote)->getIpAddress();
}

void DlSkcServerSocketC::setUpNewSocketObject()
{
    if (myListenerP != nullptr)
        myListenerP->setUpListenerSocket(
            new DlSkcServerSocketC(myLocalPort, myFamily, myType, mySocketOptions, myListenerP));
}
