#pragma once
// A session on one accepted connection, run in its listener's process. It
// writes through an output queue with flow control and ends by asking the
// owner of its socket (0x5A02) to delete it.

#include "DlTypFlowControlC.h"

#include "String.h"

#include <list>

class DlSkcServerSocketC;
class DlSktAsyncSocketC;
class DlTypAddressC;
struct ArTypDataStruct;
struct SigRec;

class DlSkcSrvC {
public:
    static constexpr unsigned int lowMark = 63920;
    static constexpr unsigned int highMark = 191760;
    // Above this many queued bytes new output is dropped.
    static constexpr unsigned int dropLevel = 255679;
    // Small outputs are merged up to this size.
    static constexpr unsigned short mergeSize = 1320;

    DlSkcSrvC();
    DlSkcSrvC(DlSkcSrvC const&) = delete;
    DlSkcSrvC& operator=(DlSkcSrvC const&) = delete;

    virtual void processInput(ArTypDataStruct*& data) = 0;
    virtual void firstSrvAction() {}
    virtual void lastAction() {}
    virtual void dataAck() {}
    virtual ~DlSkcSrvC();
    virtual void handleSig(SigRec*& signal);
    virtual bool handleUnsaturated() { return true; }

    void setServerSocket(DlSkcServerSocketC* socket);
    void start() { firstSrvAction(); }
    unsigned short getServerId() const { return myServerId; }
    DlTypAddressC const* getRemoteAddress() const;
    bool readyToSend() const { return !myWaitingForSendAllowed; }
    bool checkServerClosingDown() const { return myStopReqFlag; }

    // True while the flow control is not blocked.
    bool send(String const& text);
    bool send(char const* text);
    bool send(char const* text, unsigned short length);
    bool write();
    void decongest();
    // False when a stop was already requested.
    bool stop(bool brokenLink);

protected:
    bool _send(ArTypDataStruct*& data);
    // Sends 0x5A02 or 0x5A05 to the owner of the session's socket.
    bool tellOwner(unsigned int sigNo) const;
    unsigned short port() const;

    DlSktAsyncSocketC* myServerSocketP;

private:
    bool myStopReqFlag;
    bool myBrokenLink;
    bool myWaitingForSendAllowed;
    std::list<ArTypDataStruct*> myQueue;
    DlTypFlowControlC myFlowControl;
    bool mySaturated;
    bool myDropReportArmed;
    unsigned short myServerId;
};
