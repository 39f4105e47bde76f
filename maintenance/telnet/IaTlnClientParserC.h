#pragma once
// The client side: logs in to a remote telnet server by answering its
// "Username: " and "Password: " prompts. Any socket with send serves.

#include "IaTlnParserC.h"

#include "HeapStr.h"

class IaTlnClientParserC : public IaTlnParserC {
public:
    IaTlnClientParserC(DlSktAsyncSocketC* socket, char const* user, char const* password);
    ~IaTlnClientParserC() override;

    // True once logged in; then data holds the bytes behind the login.
    bool handleData(ArTypDataStruct*& data) override;
    void handleWillCommand(TelnetOption) override {}
    void handleWontCommand(TelnetOption) override {}
    void handleDoCommand(TelnetOption option) override;
    void handleDontCommand(TelnetOption option) override;

private:
    HeapStr myUserName;
    HeapStr myPassword;
    HeapStr myLine;
    bool myPasswordSent;
    bool myDone;
};
