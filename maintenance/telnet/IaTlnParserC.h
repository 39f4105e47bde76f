#pragma once
// Telnet on a socket: strips commands from the received bytes and answers
// option negotiation, each answer only when it changes what was last said
// about the option, so negotiation cannot loop.

#include <cstdarg>
#include <map>

class DlSktAsyncSocketC;
struct ArTypDataStruct;

class IaTlnParserC {
public:
    enum TelnetCommand : unsigned char {
        IAC = 255,
        DONT = 254,
        DO = 253,
        WONT = 252,
        WILL = 251,
        InterruptProcess = 244,
        DataMark = 242,
        NOP = 241,
    };
    enum TelnetOption : unsigned char { ECHO = 1, SUPPRESS_GO_AHEAD = 3 };
    // 0: the parser echoes the login input; 1: it does not.
    enum Mode : unsigned int { Echoing = 0, Passive = 1 };

    explicit IaTlnParserC(DlSktAsyncSocketC* socket);
    IaTlnParserC(IaTlnParserC const&) = delete;
    IaTlnParserC& operator=(IaTlnParserC const&) = delete;
    virtual ~IaTlnParserC();
    virtual bool handleData(ArTypDataStruct*& data) = 0;
    virtual void handleWillCommand(TelnetOption option) = 0;
    virtual void handleWontCommand(TelnetOption option) = 0;
    virtual void handleDoCommand(TelnetOption option) = 0;
    virtual void handleDontCommand(TelnetOption option) = 0;

    // Leaves only the user's bytes in data.
    void parseTelnetCommands(ArTypDataStruct*& data);
    void appendReply(TelnetCommand command, TelnetOption option);
    bool rememberNegotiatedOption(TelnetCommand command, TelnetOption option);
    void sendText(char const* format, ...) const __attribute__((format(printf, 2, 3)));
    // count pairs of command and option, each pair passed as two ints.
    void sendNegotCommand(int count, ...) const;
    void flushReply();

protected:
    // Sends the bytes as one data buffer on the socket.
    void sendBytes(unsigned char const* bytes, unsigned short length) const;

    ArTypDataStruct* myReply;
    DlSktAsyncSocketC* mySocket;
    Mode myMode;
    std::map<TelnetOption, bool> myOwnStates;
    std::map<TelnetOption, bool> myPeerStates;
};
