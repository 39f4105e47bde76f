#include "MaMonitorC.h"

#include "IaTlnServerParserC.h"
#include "MaMonScreenC.h"
#include "MaSynProcC.h"

#include "DlSkcServerSocketC.h"

#include "ArTypData.h"
#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"

#include <cstdio>
#include <string>

namespace {

// Echo of one received buffer goes out in sends of about this size at most.
const std::string::size_type echoSendLimit = 1024;

MaAcmServiceC serviceOf(MaMonitorC::PasswordTypeEnum type)
{
    switch (type) {
    case MaMonitorC::PasswordMaintenance:
        return MaAcmServiceC(static_cast<MaAcmServiceC::Enu>(4));
    case MaMonitorC::PasswordService:
        return MaAcmServiceC(static_cast<MaAcmServiceC::Enu>(6));
    }
    return MaAcmServiceC(static_cast<MaAcmServiceC::Enu>(5));
}

}  // namespace

MaMonitorC::MaMonitorC(PasswordTypeEnum passwordType, bool echo, char const* prompt)
    : myRootScreen(nullptr), myCurrentScreen(nullptr), myPasswordType(passwordType), myPrompt(prompt), myEcho(echo),
      myParser(nullptr), myPassiveTelnet(0), myFirstActionsDone(false), myMasterTimeOffset(0),
      myOffsetSign(MaSynSignNone), myLineOverlong(false)
{
}

MaMonitorC::~MaMonitorC()
{
    delete myParser;
    delete myRootScreen;
    myCurrentScreen = nullptr;
}

void MaMonitorC::firstSrvAction()
{
    if (myParser == nullptr) {
        auto* socket = dynamic_cast<DlSkcServerSocketC*>(myServerSocketP);
        myParser = new IaTlnServerParserC(socket, serviceOf(myPasswordType));
    }
    myParser->handleIncomingConnection(static_cast<IaTlnParserC::Mode>(myPassiveTelnet));
}

void MaMonitorC::processInput(ArTypDataStruct*& data)
{
    if (data == nullptr || myParser == nullptr)
        return;
    unsigned short const received = data->dataLen;
    bool const loggedIn = myParser->handleData(data);
    if (loggedIn && !myFirstActionsDone) {
        firstTimeSynch();
        firstMonAction();
        myFirstActionsDone = true;
        myEcho = myParser->getDoEcho();
    }
    if (data == nullptr) {
        myEcho = myParser->getDoEcho();
        return;
    }
    if (data->dataLen < received)
        myEcho = myParser->getDoEcho();
    // What is echoed goes out in one send, before anything the bytes set off.
    std::string echo;
    auto const flushEcho = [this, &echo] {
        if (!echo.empty())
            print(echo.data(), static_cast<unsigned short>(echo.size()));
        echo.clear();
    };
    unsigned char const* bytes = data->getData();
    for (unsigned short i = 0; i < data->dataLen; ++i) {
        unsigned char const byte = bytes[i];
        switch (byte) {
        case 0x7F:
        case 0x08:
            if (myEcho)
                echo += "\b \b";
            if (!myLine.isEmpty())
                myLine.removeLast(1);
            break;
        case 0x00:
        case 0x0A:
            break;
        case 0x03:
        case 0x19:
        case 0x1A:
            flushEcho();
            stop(false);
            break;
        case 0x0D:
            if (myEcho)
                echo += "\r\n";
            flushEcho();
            if (!checkServerClosingDown()) {
                // Too long for any command: handed on as a line naming none.
                if (myLineOverlong)
                    myLine = "";
                myLine += '\r';
                interpretCmd(myLine);
            }
            myLine = "";
            myLineOverlong = false;
            break;
        case 0x13:
            flushEcho();
            manualSynchronisation();
            break;
        default:
            if (myLine.currLen() >= commandLineLimit) {
                myLineOverlong = true;
                break;
            }
            myLine += static_cast<char>(byte);
            if (myEcho)
                echo += static_cast<char>(byte);
            break;
        }
        if (echo.size() >= echoSendLimit)
            flushEcho();
    }
    flushEcho();
}

void MaMonitorC::interpretInTree(HeapStr& line, bool clear)
{
    while (!line.isEmpty() && static_cast<unsigned char>(line[line.currLen() - 1]) < 33)
        line.removeLast(1);
    if (myCurrentScreen == nullptr)
        return;
    HeapStr reply;
    myCurrentScreen = myCurrentScreen->interpret(line, reply);
    if (!reply.isEmpty()) {
        printLn(reply);
    } else if (exitMonitor()) {
        stop(false);
    } else {
        if (clear)
            clearScreen();
        myCurrentScreen->show(*this);
    }
}

void MaMonitorC::interpretCmd(HeapStr& line) { interpretInTree(line, true); }

void MaMonitorC::interpretCmdNoClearScreen(HeapStr& line) { interpretInTree(line, false); }

void MaMonitorC::firstMonAction()
{
    myRootScreen = populateMenuStructure();
    if (myRootScreen == nullptr)
        return;
    myCurrentScreen = myRootScreen;
    clearScreen();
    myRootScreen->show(*this);
}

void MaMonitorC::lastAction()
{
    HeapStr text("Goodbye - ");
    if (myRootScreen != nullptr)
        text += myRootScreen->title();
    text += "\n\r";
    printLn(text);
}

void MaMonitorC::synchronise(unsigned int& standardError, bool& accurate)
{
    accurate = MaSynProcC::synchronise(standardError, myMasterTimeOffset, myOffsetSign);
}

void MaMonitorC::firstTimeSynch()
{
    if (!SmAllAsynchFacadeC::sendAndWaitGetLocalNodeIsSatellite())
        return;
    unsigned int standardError = 0;
    bool accurate = false;
    synchronise(standardError, accurate);
    if (!accurate) {
        unsigned short const port =
            myServerSocketP == nullptr ? 0 : static_cast<unsigned short>(myServerSocketP->getLocalPort());
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, 36037, 0, port, standardError, myMasterTimeOffset,
                                            ArNodeIdC());
    }
}

void MaMonitorC::manualSynchronisation()
{
    if (!SmAllAsynchFacadeC::sendAndWaitGetLocalNodeIsSatellite())
        return;
    unsigned int standardError = 0;
    bool accurate = false;
    synchronise(standardError, accurate);
    char const* sign = "?";
    char const* direction = "[??????]";
    if (myOffsetSign == MaSynSignAdvance) {
        sign = "+";
        direction = "[advance]";
    } else if (myOffsetSign == MaSynSignBehind) {
        sign = "-";
        direction = "[behind]";
    }
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s\r\n\tMaster time:\t%s%ums %s\r\n\tStandard Error:\t+/-%ums\r\n\r\n\tPress [Enter] : ",
                  accurate ? "\r\n\r\n\tSYNCHRONISATION OK!\r\n" : "\r\n\r\n\t!INACCURATE SYNCHRONISATION!\r\n",
                  sign, myMasterTimeOffset, direction, standardError);
    clearScreen();
    print(text);
}

unsigned int MaMonitorC::getMasterTime() const
{
    unsigned int const local = OsLibDeviceSynchFacadeC::getOseTime();
    // A sign is set only by a measurement on a satellite.
    if (myOffsetSign == MaSynSignNone || local <= myMasterTimeOffset)
        return local;
    return local + static_cast<unsigned int>(static_cast<int>(myOffsetSign)) * myMasterTimeOffset;
}

HeapStr MaMonitorC::getMasterTimeStr() const
{
    char text[24];
    std::snprintf(text, sizeof text, "##%u##", getMasterTime());
    return HeapStr(text);
}

bool MaMonitorC::isLocal() const
{
    DlTypAddressC const* remote = myServerSocketP == nullptr ? nullptr : myServerSocketP->getRemoteAddress();
    return remote != nullptr && remote->getFamily() == DlTypFamilyVindral;
}
