#include "IaTlnParserC.h"

#include "DlSktAsyncSocketC.h"

#include "ArTypData.h"
#include "MaAllAsynchFacadeC.h"

#include <cstdio>

namespace {

const unsigned short replySize = 48;
const unsigned short replyFlushAbove = 45;
const unsigned short textSize = 512;

}  // namespace

IaTlnParserC::IaTlnParserC(DlSktAsyncSocketC* socket) : myReply(nullptr), mySocket(socket), myMode(Echoing) {}

IaTlnParserC::~IaTlnParserC() { arLibDataFreeBuf(myReply); }

void IaTlnParserC::sendBytes(unsigned char const* bytes, unsigned short length) const
{
    ArTypDataStruct* data = arLibDataAllocBuf(bytes, length, 0);
    if (data == nullptr || mySocket == nullptr) {
        arLibDataFreeBuf(data);
        return;
    }
    DlTypError error = DlTypErrorNone;
    mySocket->send(data, error, nullptr);
    arLibDataFreeBuf(data);
}

void IaTlnParserC::parseTelnetCommands(ArTypDataStruct*& data)
{
    if (data == nullptr)
        return;
    ArTypDataStruct* user = arLibDataAllocBuf(data->dataLen);
    unsigned char const* in = data->getData();
    unsigned int length = data->dataLen;
    for (unsigned int i = 0; i < length;) {
        if (in[i] != IAC || i + 1 >= length) {
            if (user != nullptr)
                user->append(in[i]);
            ++i;
            continue;
        }
        unsigned char const command = in[i + 1];
        switch (command) {
        case WILL:
        case WONT:
        case DO:
        case DONT: {
            if (i + 2 >= length) {
                // The option byte is missing: the rest is dropped.
                length = 0;
                break;
            }
            auto const option = static_cast<TelnetOption>(in[i + 2]);
            if (command == WILL)
                handleWillCommand(option);
            else if (command == WONT)
                handleWontCommand(option);
            else if (command == DO)
                handleDoCommand(option);
            else
                handleDontCommand(option);
            i += 3;
            break;
        }
        case NOP:
        case DataMark:
        case InterruptProcess:
            i += 2;
            break;
        default:
            MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, 38154, 0, command, 0, 0, ArNodeIdC());
            i += 2;
            break;
        }
    }
    flushReply();
    arLibDataFreeBuf(data);
    data = user;
}

bool IaTlnParserC::rememberNegotiatedOption(TelnetCommand command, TelnetOption option)
{
    std::map<TelnetOption, bool>* states = nullptr;
    bool positive = false;
    switch (command) {
    case WILL:
    case WONT:
        states = &myOwnStates;
        positive = command == WILL;
        break;
    case DO:
    case DONT:
        states = &myPeerStates;
        positive = command == DO;
        break;
    default:
        return false;
    }
    auto const found = states->find(option);
    if (found != states->end() && found->second == positive)
        return false;
    (*states)[option] = positive;
    return true;
}

void IaTlnParserC::appendReply(TelnetCommand command, TelnetOption option)
{
    if (!rememberNegotiatedOption(command, option))
        return;
    if (myReply != nullptr && myReply->dataLen > replyFlushAbove)
        flushReply();
    if (myReply == nullptr)
        myReply = arLibDataAllocBuf(replySize);
    if (myReply == nullptr)
        return;
    unsigned char const bytes[3] = {IAC, command, option};
    myReply->append(bytes, 3);
}

void IaTlnParserC::flushReply()
{
    if (myReply == nullptr)
        return;
    ArTypDataStruct* reply = myReply;
    myReply = nullptr;
    if (mySocket != nullptr) {
        DlTypError error = DlTypErrorNone;
        mySocket->send(reply, error, nullptr);
    }
    arLibDataFreeBuf(reply);
}

void IaTlnParserC::sendText(char const* format, ...) const
{
    char text[textSize];
    va_list arguments;
    va_start(arguments, format);
    int const length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length <= 0)
        return;
    sendBytes(reinterpret_cast<unsigned char const*>(text),
              static_cast<unsigned short>(length < textSize ? length : textSize - 1));
}

void IaTlnParserC::sendNegotCommand(int count, ...) const
{
    if (count <= 0)
        return;
    unsigned char bytes[3 * 16];
    int const pairs = count < 16 ? count : 16;
    va_list arguments;
    va_start(arguments, count);
    for (int i = 0; i < pairs; ++i) {
        bytes[3 * i] = IAC;
        bytes[3 * i + 1] = static_cast<unsigned char>(va_arg(arguments, int));
        bytes[3 * i + 2] = static_cast<unsigned char>(va_arg(arguments, int));
    }
    va_end(arguments);
    sendBytes(bytes, static_cast<unsigned short>(3 * pairs));
}
