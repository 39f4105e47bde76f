#include "IaTlnClientParserC.h"

#include "ArTypData.h"

#include <string>

IaTlnClientParserC::IaTlnClientParserC(DlSktAsyncSocketC* socket, char const* user, char const* password)
    : IaTlnParserC(socket), myUserName(user), myPassword(password), myPasswordSent(false), myDone(false)
{
}

IaTlnClientParserC::~IaTlnClientParserC()
{
    myPassword = std::string(myPassword.currLen(), ' ').c_str();
}

void IaTlnClientParserC::handleDoCommand(TelnetOption option)
{
    if (option == SUPPRESS_GO_AHEAD)
        appendReply(WILL, option);
    else if (option != ECHO)
        appendReply(WONT, option);
}

void IaTlnClientParserC::handleDontCommand(TelnetOption option)
{
    appendReply(WONT, option);
    if (option == ECHO)
        appendReply(DO, option);
}

bool IaTlnClientParserC::handleData(ArTypDataStruct*& data)
{
    parseTelnetCommands(data);
    if (data == nullptr)
        return myDone;
    unsigned char const* bytes = data->getData();
    for (unsigned short i = 0; i < data->dataLen && !myDone; ++i) {
        unsigned char const byte = bytes[i];
        if (byte == 0)
            continue;
        if (byte == '\r' || byte == '\n') {
            if (myPasswordSent) {
                myDone = true;
                *data += i;
            }
            myLine = "";
            continue;
        }
        myLine += static_cast<char>(byte);
        if (myLine.currLen() == 10 && myLine.compare("username: ", String::matchNoCase) == 0) {
            sendNegotCommand(1, DONT, ECHO);
            sendText("%s\r\n", myUserName.cstr());
            myLine = "";
        } else if (myLine.currLen() == 10 && myLine.compare("password: ", String::matchNoCase) == 0) {
            myPasswordSent = true;
            sendText("%s\r\n", myPassword.cstr());
            myLine = "";
            sendNegotCommand(1, DO, ECHO);
        } else if (myLine.currLen() == 7 && myLine.compare("Welcome", String::matchNoCase) == 0) {
            myLine = "";
            myDone = true;
            sendNegotCommand(1, DO, ECHO);
        }
    }
    return myDone;
}
