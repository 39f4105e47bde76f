#pragma once
// The socket that processes program against: calls for open, send, close
// and options; what happens on the socket arrives as calls of the virtual
// handlers, in the owner's thread, made from the 0x49 indications that a
// process passes to the static handleSig.

#include "DlSktHandle.h"
#include "DlSktSignals.h"
#include "DlTypApplicationPortC.h"
#include "DlTypTcpipAddressC.h"

#include "HeapStr.h"

struct ArTypDataStruct;
struct SigRec;
class DlSktDownstreamEventInterfaceC;

class DlSktAsyncSocketC {
public:
    static constexpr unsigned short bufferedSendSize = 5040;

    DlSktAsyncSocketC(DlTypFamily family, DlTypSocketType type, unsigned int options, DlTypApplicationPortC const& port,
                      DlTypSocketRole role);
    DlSktAsyncSocketC(DlSktAsyncSocketC const&) = delete;
    DlSktAsyncSocketC& operator=(DlSktAsyncSocketC const&) = delete;

    // The handler may take the buffer (nulling the pointer); else it is freed.
    virtual void handleData(ArTypDataStruct*& data, DlTypAddressC const* from) = 0;
    virtual bool getListeningStatus() const { return false; }
    virtual void handleDeferredData(ArTypDataStruct*&, DlTypAddressC const*) {}
    virtual void handleDeliveryConfirmed() {}
    virtual void handleSendAllowed(DlTypAddressC const*) {}
    virtual void handleClose(DlTypError error) = 0;
    virtual void handleDeferredClose(DlTypError) {}
    virtual bool open(DlTypError& error, DlTypAddressC const* address);
    virtual bool send(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to);
    virtual bool bufferedSend(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to);
    virtual bool blockingSend(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to);
    virtual bool flush(DlTypError& error);
    virtual bool close(DlTypError& error);
    virtual DlTypApplicationPortC getApplicationPort() const { return DlTypApplicationPortC(); }
    virtual bool handleSktSig(SigRec*& signal);
    virtual ~DlSktAsyncSocketC();

    // True when the signal was a socket signal (then taken care of).
    static bool handleSig(SigRec*& signal);
    // The object exists: constructed and not yet destroyed.
    static bool validateInstance(DlSktAsyncSocketC const* socket);
    static HeapStr socketOptToString(unsigned int const& options);

    void setSocketOptions(unsigned int options);
    void addSocket() const;
    void removeSocket() const;
    bool waitUntilCanSend(unsigned int maxMilliseconds, DlTypError& error);
    bool changeOwnership(unsigned int processId);
    void injectUpstreamData(ArTypDataStruct*& data, DlTypAddressC const* from);
    void delegateDeleteInstance();
    void triggerDeferredData(ArTypDataStruct*& data, DlTypAddressC const* from);
    void triggerDeferredClose(DlTypError error);
    void handlePrintSocketInformation(DlSktGetSocketInformationSigStruct const& request) const;
    void handlePrintDetailSocketInformation(DlSktGetSocketInformationSigStruct const& request) const;

    DlTypApplicationPortC const& getLocalPort() const { return myLocalPort; }
    DlTypAddressC const* getRemoteAddress() const { return myRemoteAddress; }
    DlTypSocketType getSocketType() const { return myType; }
    DlTypFamily getSocketFamily() const { return myFamily; }
    DlTypSocketRole getSocketRole() const { return mySocketRole; }
    unsigned int getApplicationProcId() const { return myApplicationProcId; }
    unsigned int getSocketOptions() const { return mySocketOptions; }
    DlTypTcpipAddressC const& getLocalAddress() const { return localAddress_; }
    DlSktHandle handle() const { return dlSktHandleOf(this); }

protected:
    // Whether the rule table says carry out; otherwise result is the answer
    // (refused: false and error 5; nothing to do: true).
    bool carryOut(unsigned char const* table, DlTypError& error, bool& result) const;
    void dropTransport();
    void sendToOwner(void* signal) const;

    DlSktDownstreamEventInterfaceC* myDownstreamInterfaceP;
    DlTypFamily myFamily;
    DlTypApplicationPortC myLocalPort;
    DlTypAddressC* myRemoteAddress;
    DlTypTcpipAddressC localAddress_;
    bool myDsBlocked;
    unsigned int mySocketOptions;
    DlTypSocketType myType;
    unsigned int myApplicationProcId;
    DlTypSocketRole mySocketRole;
    ArTypDataStruct* pending_;
    DlTypAddressC const* pendingTo_;

private:
    void handleDataIndication(SigRec*& signal);
    // A null or empty buffer (freed) needs no send; error 18 when delivery
    // confirmation was asked.
    bool nothingToSend(ArTypDataStruct*& data, DlTypError& error) const;
    static void dropIndication(SigRec*& signal);
    void closeQuietly();
};

extern unsigned char const DlSktOpenRule[12];
extern unsigned char const DlSktCloseRule[12];
extern unsigned char const DlSktConnectRule[12];
extern unsigned char const DlSktListenRule[12];
