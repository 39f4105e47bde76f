#pragma once
// The listening socket: it listens on an application port, becomes the
// connection it accepts, takes local connections of the exchange's own
// terminals over a device socket, and re-arms itself after a close while
// its service is enabled.

#include "DlSktAsyncSocketC.h"

#include "ArIpAddressC.h"

class DlSktAsyncServerSocketC : public DlSktAsyncSocketC {
public:
    DlSktAsyncServerSocketC(DlTypFamily family, DlTypSocketType type, unsigned int options,
                            DlTypApplicationPortC const& port);

    bool getListeningStatus() const override { return listening_; }
    void handleClose(DlTypError error) override;
    bool close(DlTypError& error) override;
    DlTypApplicationPortC getApplicationPort() const override { return myLocalPort; }
    bool handleSktSig(SigRec*& signal) override;
    virtual void handleIncomingConnection(DlTypAddressC const*) {}
    virtual bool listen(DlTypError& error, DlTypAddressC const* bindAddress);

    // Tells "dlPrcProc" and waits for its answer.
    void setListeningStatus(bool listening);
    void closeConnectionAfterTimeout(unsigned int ms) const;
    void joinIpMulticastGroup(ArIpAddressC const& group) const;
    void leaveIpMulticastGroup(ArIpAddressC const& group) const;
    void handleLocalConnection(DlTypAddressC const* peer);
    // The listener's handle when it accepted, else 0.
    DlSktHandle makeLocalConnection(DlTypAddressC const* peer, DlTypApplicationPortC const& port);
    // The listener of port and its owner; 0 when none.
    DlSktHandle findListenerSocket(DlTypApplicationPortC const& port, unsigned int& ownerProcessId) const;
    void handleDisableService();
    void handleEnableService();
    void handleForceLocalBinding();

private:
    void rearm();
    void answerLocalConnection(bool accepted) const;
    void listenAgain();

    bool listening_;
    bool myEnableService;
};
