#pragma once
// The server side of a telnet session: opening negotiation and, with a
// service, a login dialogue checked by the access-control process. Until
// the user is logged in every received byte belongs to the dialogue.

#include "IaTlnParserC.h"
#include "MaAcmReturnCodeC.h"
#include "MaAcmServiceC.h"

#include "HeapStr.h"
#include "oseltimeout.h"

class DlSktAsyncServerSocketC;

class IaTlnServerParserC : public IaTlnParserC {
public:
    enum TelnetStateEnu : unsigned int { Negotiating = 0, UserName = 1, Password = 2, LoggedIn = 3 };

    static constexpr unsigned int refusedCloseMs = 3000;
    // A login not completed by then is closed, so an idle client cannot
    // hold a one-session port.
    static constexpr unsigned int loginLimitMs = 60000;
    // No user name or password the access-control request can carry is
    // longer; a longer line is taken as a wrong login.
    static constexpr unsigned short loginLineLimit = 259;

    explicit IaTlnServerParserC(DlSktAsyncServerSocketC* socket);
    IaTlnServerParserC(DlSktAsyncServerSocketC* socket, MaAcmServiceC const& service);
    // Logs out a user who logged in.
    ~IaTlnServerParserC() override;

    void handleIncomingConnection(Mode mode);
    // True once logged in; from then on data is the session's input.
    bool handleData(ArTypDataStruct*& data) override;
    void handleWillCommand(TelnetOption option) override;
    void handleWontCommand(TelnetOption option) override;
    void handleDoCommand(TelnetOption option) override;
    void handleDontCommand(TelnetOption option) override;
    void handleLoginInput();
    void setState(TelnetStateEnu state) { myState = state; }

    bool getDoEcho() const { return myDoEcho; }
    MaAcmReturnCodeC getAuthReturnCode() const { return myReturnCode; }
    HeapStr getReceivedUserName() const { return myUserName; }
    // Empty once the login was asked: the password is not kept.
    HeapStr getReceivedPassword() const { return myPassword; }

private:
    void askUserName();
    void refuse();
    void startLoginTimer();
    void stopLoginTimer();

    TelnetStateEnu myState;
    MaAcmServiceC myService;
    HeapStr myUserName;
    HeapStr myPassword;
    HeapStr myLine;
    bool myLoginPrompt;
    bool myLoginCheck;
    MaAcmReturnCodeC myReturnCode;
    bool myDoEcho;
    // After a refusal no further login input is taken.
    bool myRefused;
    // The line being typed, or the user name, went past the limit.
    bool myLineOverlong;
    bool myLoginOverlong;
    OseTmoCancelInfo myLoginTimer;
};
