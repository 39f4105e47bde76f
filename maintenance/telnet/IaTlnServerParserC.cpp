#include "IaTlnServerParserC.h"

#include "MaAcmAsynchFacadeC.h"

#include "DlSktAsyncServerSocketC.h"
#include "DlSktSignals.h"

#include "ArTypData.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"

#include <string>

namespace {

// Overwrites the text in place before emptying it.
void wipe(HeapStr& text)
{
    if (text.isEmpty())
        return;
    text = std::string(text.currLen(), ' ').c_str();
    text = "";
}

}  // namespace

IaTlnServerParserC::IaTlnServerParserC(DlSktAsyncServerSocketC* socket)
    : IaTlnParserC(socket), myState(Negotiating), myLoginPrompt(false), myLoginCheck(false),
      myReturnCode(MaAcmReturnCodeC::NoAnswer), myDoEcho(true), myRefused(false),
      myLineOverlong(false), myLoginOverlong(false), myLoginTimer{0, 0}
{
}

IaTlnServerParserC::IaTlnServerParserC(DlSktAsyncServerSocketC* socket, MaAcmServiceC const& service)
    : IaTlnParserC(socket), myState(Negotiating), myService(service), myLoginPrompt(true), myLoginCheck(true),
      myReturnCode(MaAcmReturnCodeC::NoAnswer), myDoEcho(true), myRefused(false),
      myLineOverlong(false), myLoginOverlong(false), myLoginTimer{0, 0}
{
}

IaTlnServerParserC::~IaTlnServerParserC()
{
    stopLoginTimer();
    wipe(myLine);
    if (myReturnCode.isOk())
        MaAcmAsynchFacadeC::logout(myUserName.cstr(), myService,
                                   ArNodeIdC(SmAllAsynchFacadeC::sendAndWaitGetLocalNodeId()));
}

void IaTlnServerParserC::startLoginTimer()
{
    auto* expiry = static_cast<DlSktValueSigS*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DlSktValueSigS), DlSktSigDeferredClose));
    if (expiry == nullptr || mySocket == nullptr) {
        OsLibDeviceSynchFacadeC::freeBuf(&expiry);
        return;
    }
    expiry->head.handle = mySocket->handle();
    expiry->value = DlTypErrorClosed;
    OsLibDeviceSynchFacadeC::setTimeout(loginLimitMs, reinterpret_cast<void**>(&expiry), &myLoginTimer);
}

void IaTlnServerParserC::stopLoginTimer()
{
    if (!OsLibDeviceSynchFacadeC::tmoIdIsUndef(myLoginTimer))
        OsLibDeviceSynchFacadeC::cancelTimeout(&myLoginTimer);
}

void IaTlnServerParserC::handleIncomingConnection(Mode mode)
{
    myMode = mode;
    myState = Negotiating;
    if (myLoginCheck)
        startLoginTimer();
    DlTypAddressC const* remote = mySocket == nullptr ? nullptr : mySocket->getRemoteAddress();
    if (mode == Passive || (remote != nullptr && remote->getFamily() == DlTypFamilyVindral)) {
        // As if the terminal had asked for echo: the login starts at once.
        unsigned char const doEcho[3] = {IAC, DO, ECHO};
        ArTypDataStruct* data = arLibDataAllocBuf(doEcho, 3, 0);
        if (data != nullptr && mySocket != nullptr)
            mySocket->handleData(data, remote);
        arLibDataFreeBuf(data);
        return;
    }
    sendNegotCommand(3, DONT, ECHO, WILL, ECHO, WILL, SUPPRESS_GO_AHEAD);
}

void IaTlnServerParserC::askUserName()
{
    myState = UserName;
    sendText("Username: ");
}

void IaTlnServerParserC::handleWillCommand(TelnetOption option) { appendReply(DONT, option); }

void IaTlnServerParserC::handleWontCommand(TelnetOption option)
{
    if (option != ECHO)
        appendReply(DONT, option);
}

void IaTlnServerParserC::handleDoCommand(TelnetOption option)
{
    switch (option) {
    case ECHO:
        myDoEcho = true;
        if (!myLoginPrompt)
            myState = LoggedIn;
        else if (myState == Negotiating)
            askUserName();
        return;
    case SUPPRESS_GO_AHEAD:
        appendReply(WILL, option);
        return;
    default:
        appendReply(WONT, option);
        return;
    }
}

void IaTlnServerParserC::handleDontCommand(TelnetOption option)
{
    appendReply(WONT, option);
    if (option != ECHO)
        return;
    myMode = Passive;
    myDoEcho = false;
    if (!myLoginPrompt) {
        myState = LoggedIn;
    } else if (myState == Negotiating) {
        flushReply();
        askUserName();
    }
}

bool IaTlnServerParserC::handleData(ArTypDataStruct*& data)
{
    parseTelnetCommands(data);
    if (data != nullptr && data->dataLen != 0) {
        switch (myState) {
        case UserName:
        case Password: {
            bool complete = false;
            // What is echoed of the buffer goes out in one send.
            std::string echo;
            unsigned char const* bytes = data->getData();
            for (unsigned short i = 0; i < data->dataLen && !myRefused; ++i) {
                unsigned char const byte = bytes[i];
                if (byte == 0)
                    break;
                if (byte == '\r' || byte == '\n') {
                    complete = true;
                    break;
                }
                if (myLine.currLen() >= loginLineLimit) {
                    myLineOverlong = true;
                    continue;
                }
                myLine += static_cast<char>(byte);
                if (myMode == Echoing)
                    echo += myState == Password ? '*' : static_cast<char>(byte);
            }
            arLibDataFreeBuf(data);
            if (!echo.empty())
                sendBytes(reinterpret_cast<unsigned char const*>(echo.data()),
                          static_cast<unsigned short>(echo.size()));
            if (complete) {
                handleLoginInput();
                wipe(myLine);
                myLineOverlong = false;
            }
            break;
        }
        case Negotiating:
            arLibDataFreeBuf(data);
            break;
        case LoggedIn:
            break;
        }
    }
    if (data != nullptr && data->dataLen == 0)
        arLibDataFreeBuf(data);
    return myState == LoggedIn;
}

void IaTlnServerParserC::handleLoginInput()
{
    switch (myState) {
    case UserName:
        myUserName = myLine;
        myLoginOverlong = myLineOverlong;
        myState = Password;
        sendText("\r\nPassword: ");
        return;
    case Password:
        break;
    default:
        return;
    }
    if (myLoginOverlong || myLineOverlong) {
        refuse();
        return;
    }
    myPassword = myLine;
    if (!myLoginCheck) {
        wipe(myPassword);
        myState = LoggedIn;
        return;
    }
    ArNodeIdC const node(SmAllAsynchFacadeC::sendAndWaitGetLocalNodeId());
    DlTypAddressC const* remote = mySocket == nullptr ? nullptr : mySocket->getRemoteAddress();
    auto const* internet = remote != nullptr && remote->getFamily() == DlTypFamilyInternet
                               ? static_cast<DlTypTcpipAddressC const*>(remote)
                               : nullptr;
    myReturnCode = MaAcmAsynchFacadeC::login(myUserName.cstr(), myPassword.cstr(), myService, internet, node);
    wipe(myPassword);
    if (!myReturnCode.isOk()) {
        refuse();
        return;
    }
    stopLoginTimer();
    myState = LoggedIn;
    sendText("\r\n");
}

void IaTlnServerParserC::refuse()
{
    myRefused = true;
    sendText("\r\nSorry, incorrect login\r\n");
    if (auto* server = dynamic_cast<DlSktAsyncServerSocketC*>(mySocket))
        server->closeConnectionAfterTimeout(refusedCloseMs);
    else if (mySocket != nullptr)
        mySocket->handleClose(DlTypErrorClosed);
}
