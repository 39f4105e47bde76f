#pragma once
// Proxies of the operating-system sockets that "isSktEventHandlerProc"
// holds: each request is a 0x4B signal answered within 30 s.

#include "DlSktHandle.h"
#include "DlTypAddressC.h"
#include "DlTypApplicationPortC.h"

struct ArTypDataStruct;
struct SigRec;

class DlSktBsdSocketC {
public:
    virtual ~DlSktBsdSocketC() = default;
    virtual bool connectTo(DlTypAddressC const* address, DlTypError& error) const;
    virtual bool listen(DlTypError& error, DlTypAddressC const* bindAddress) const;
    virtual bool sendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const = 0;
    virtual bool blockingSendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const = 0;

    bool closeSocket() const { return unsubscribeSocket(); }
    void changeOwnership(unsigned int processId) const;
    void ackUsData() const;
    void setSocketOptions(unsigned int options);
    DlTypSocketType getType() const { return type_; }
    DlSktHandle handle() const { return dlSktHandleOf(this); }

protected:
    DlSktBsdSocketC(unsigned int options, DlTypSocketType type, DlTypSocketRole role);
    // The error of the answer; 0 (reported) without one.
    DlTypError subscribe(DlSktHandle socket, DlTypApplicationPortC const& port, DlTypAddressC const* bindAddress);
    bool unsubscribeSocket() const;
    // Renumbers the buffer 0x4B08 with the destination and waits for 0x4B09;
    // without an answer the error stays (kind: that of the report).
    bool sendDataSignal(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to, unsigned kind) const;
    // A 0x4B request of size bytes with this proxy's handle.
    void* allocRequest(unsigned int size, unsigned int sigNo) const;
    // Sends and waits; null (reported 'W' 28380 with kind) without answer.
    SigRec* request(void* signal, unsigned int answerNo, unsigned int needed, unsigned int kind) const;
    // One without answer.
    void post(void* signal) const;
    // The IPv4 address to bind to: 0 without an Internet address.
    static unsigned int ipAddressOf(DlTypAddressC const* address);
    // A subscribe's or listen's socket with this proxy's options, type and
    // role and the address to bind to; nothing without a request.
    template <typename Request>
    void describeSocket(Request* signal, DlSktHandle socket, DlTypAddressC const* bindAddress) const
    {
        if (signal == nullptr)
            return;
        signal->options = options_;
        signal->type = type_;
        signal->role = role_;
        signal->socket = socket;
        signal->bindIpAddress = ipAddressOf(bindAddress);
    }
    // An answer's success with its error taken, the answer freed; false
    // (the error kept) without one.
    template <typename Answer>
    static bool outcomeOf(SigRec* answer, DlTypError& error)
    {
        if (answer == nullptr)
            return false;
        auto const* result = reinterpret_cast<Answer*>(answer);
        bool const success = result->success;
        error = result->error;
        release(answer);
        return success;
    }
    static void release(SigRec* answer);

    unsigned int options_;
    DlTypSocketType type_;
    DlTypSocketRole role_;
};

class DlSktTcpSocketC : public DlSktBsdSocketC {
public:
    DlSktTcpSocketC(DlSktHandle socket, DlTypSocketRole role, DlTypError& error, unsigned int options,
                    DlTypApplicationPortC const& port, DlTypAddressC const* bindAddress);
    bool connectTo(DlTypAddressC const* address, DlTypError& error) const override;
    bool listen(DlTypError& error, DlTypAddressC const* bindAddress) const override;
    bool sendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const override;
    bool blockingSendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const override;
    void closeConnectionAfterTimeout(unsigned int const& ms) const;

private:
    // Waits for this socket's send-allowed; other indications come back to
    // the process afterwards.
    bool waitForSendAllowed(DlTypError& error) const;

    DlSktHandle socket_;
};

class DlSktUdpSocketC : public DlSktBsdSocketC {
public:
    DlSktUdpSocketC(DlSktHandle socket, DlTypSocketRole role, DlTypError& error, unsigned int options,
                    DlTypApplicationPortC const& port, DlTypAddressC const* bindAddress);
    bool sendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const override;
    bool blockingSendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const override;
    void joinIpMulticastGroup(unsigned int group) const;
    void leaveIpMulticastGroup(unsigned int group) const;
};

class DlSktRawSocketC : public DlSktBsdSocketC {
public:
    DlSktRawSocketC(DlSktHandle socket, DlTypSocketRole role, DlTypError& error, unsigned int options,
                    DlTypApplicationPortC const& port, DlTypAddressC const* bindAddress);
    bool sendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const override;
    bool blockingSendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const override;
};
