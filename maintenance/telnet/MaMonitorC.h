#pragma once
// The telnet maintenance session both monitors share: login through the
// telnet server parser, line editing of what the user types, output with
// VT100 screen control, an optional menu tree and the master time.

#include "DlSkcSrvC.h"
#include "MaSynSigStruct.h"

#include "ConstStr.h"
#include "HeapStr.h"

class IaTlnServerParserC;
class MaMonScreenC;

class MaMonitorC : public DlSkcSrvC {
public:
    // Chooses the access-control service of the login.
    enum PasswordTypeEnum : unsigned int { PasswordMaintenance = 1, PasswordService = 2 };
    enum ScreenMode : unsigned int { ScreenNormal = 0, ScreenBold = 1, ScreenInverse = 2 };
    // No command is longer; a longer line is interpreted as an empty one.
    static constexpr unsigned short commandLineLimit = 256;

    MaMonitorC(PasswordTypeEnum passwordType, bool echo, char const* prompt);
    ~MaMonitorC() override;

    void processInput(ArTypDataStruct*& data) override;
    void firstSrvAction() override;
    void lastAction() override;
    bool handleUnsaturated() override { return true; }
    virtual void interpretCmd(HeapStr& line);
    virtual void firstTimeSynch();
    virtual void firstMonAction();
    virtual bool exitMonitor() const { return myCurrentScreen == nullptr; }
    virtual MaMonScreenC* populateMenuStructure() const = 0;

    bool print(String const& text);
    bool print(char const* text);
    bool print(char const* text, unsigned short length);
    bool printLn();
    bool printLn(String const& text);
    bool printLn(char const* text);
    bool fmtPrint(char const* format, ...) __attribute__((format(printf, 2, 3)));
    bool fmtPrintLn(char const* format, ...) __attribute__((format(printf, 2, 3)));
    bool setCursorPos(unsigned int row, unsigned int column);
    bool setScroll(unsigned int top, unsigned int bottom);
    bool setScreenMode(ScreenMode mode);
    bool eraseToEnd();
    bool clearScreen();
    void setEchoOn() { myEcho = true; }
    // Before the connection's first action: no negotiation, no login echo.
    void passiveTelnet() { myPassiveTelnet = 1; }
    void interpretCmdNoClearScreen(HeapStr& line);

    unsigned int getMasterTime() const;
    HeapStr getMasterTimeStr() const;
    void manualSynchronisation();
    bool isLocal() const;

protected:
    MaMonScreenC* currentScreen() const { return myCurrentScreen; }

private:
    void interpretInTree(HeapStr& line, bool clear);
    void synchronise(unsigned int& standardError, bool& accurate);

    HeapStr myLine;
    MaMonScreenC* myRootScreen;
    MaMonScreenC* myCurrentScreen;
    PasswordTypeEnum myPasswordType;
    ConstStr myPrompt;
    bool myEcho;
    IaTlnServerParserC* myParser;
    unsigned int myPassiveTelnet;
    bool myFirstActionsDone;
    unsigned int myMasterTimeOffset;
    MaSynSignEnum myOffsetSign;
    // The line being typed went past the limit.
    bool myLineOverlong;
};
