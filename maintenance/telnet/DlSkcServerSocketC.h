#pragma once
// A server socket of a listener: once its connection is accepted it passes
// data and events to its session, until the session stops.

#include "DlSktAsyncServerSocketC.h"

class DlSkcLstC;
class DlSkcSrvC;

class DlSkcServerSocketC : public DlSktAsyncServerSocketC {
public:
    DlSkcServerSocketC(DlTypApplicationPortC const& port, DlTypFamily family, DlTypSocketType type,
                       unsigned int options, DlSkcLstC* listener);
    ~DlSkcServerSocketC() override;

    void handleData(ArTypDataStruct*& data, DlTypAddressC const* from) override;
    void handleDeliveryConfirmed() override;
    void handleSendAllowed(DlTypAddressC const* from) override;
    void handleClose(DlTypError error) override;
    // The session's login timer comes back as a deferred close.
    void handleDeferredClose(DlTypError error) override;
    void handleIncomingConnection(DlTypAddressC const* remote) override;
    virtual bool isValid() const { return myValid; }

    unsigned short getServerId() const;
    // 0 without remote address, 0xFFFFFFFF for one of another family.
    unsigned int getRemoteIpAddress() const;
    void setServerPtr(DlSkcSrvC* server) { myServerP = server; }
    DlSkcSrvC* getServerPtr() const { return myServerP; }
    DlSkcLstC* getLstP() const { return myListenerP; }
    void stopForwardingToServer() { myForwardEventToServer = false; }
    void setUpNewSocketObject();

private:
    // The session, or null after an 'E' 28419 with the event's number.
    DlSkcSrvC* serverFor(unsigned int event) const;

    DlSkcLstC* myListenerP;
    DlSkcSrvC* myServerP;
    bool myForwardEventToServer;
    bool myValid;
    // Its connection counts against the listener's limit.
    bool myCounted;
};
