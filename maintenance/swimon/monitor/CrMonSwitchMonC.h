#pragma once
// The switch-monitor telnet session: at most one, on application port 1077.
// After the login it shows the main menu, switches the trace levels and the
// tracing of brol's parts, stores them with the system manager, and runs
// the dump and test dialogues. Every trace line is also printed to it.

#include "MaMonitorC.h"

#include "OsLibDeviceSynchFacadeC.h"

struct SigRec;

class CrMonSwitchMonC : public MaMonitorC {
public:
    enum InputStateEnu : unsigned {
        StateMenu = 0,
        StateCrPortRef = 1,
        StateCrChannel = 2,
        StateCrHighway = 3,
        StateCrSlot = 4,
        StateCrNibble = 5,
        StateRtFiles = 6,
        StateRtHighway = 7,
        StateRtSlot = 8,
        StateRpcPortRef = 9,
        StateRpcChannel = 10,
        StateRpcIndexed = 11,
        StateSpcPortRef = 12,
        StateSpcChannel = 13,
        StateNumberOfFiles = 14,
    };
    static const unsigned char maxTraceFiles = 4;
    static const unsigned char maxWaveFiles = 4;

    CrMonSwitchMonC();
    ~CrMonSwitchMonC() override;

    void lastAction() override;
    void interpretCmd(HeapStr& line) override;
    void firstMonAction() override;
    MaMonScreenC* populateMenuStructure() const override { return nullptr; }

    void showMainMenu();
    void storeFilterSettings();
    void processChangeNrOfFiles(HeapStr& line);
    // printf into a line of at most 120 characters, no line end.
    void display(char const* format, ...) __attribute__((format(printf, 2, 3)));
    static void printSwitchingCommandError(unsigned code);

    // Dumps and dialogues.
    void interpretDumpCmd(HeapStr const& line);
    void processChangeReceiveTs1(HeapStr& line);
    void processChangeReceiveTs2(HeapStr& line);
    void processChangeReceiveTs3(HeapStr& line);
    void processChangeReceiveTs4(HeapStr& line);
    void processChangeReceiveTs5(HeapStr& line);
    void processRecordFromTsToFileEnter1(HeapStr& line);
    void processRecordFromTsToFileEnter2(HeapStr& line);
    void processRecordFromTsToFileEnter3(HeapStr& line);
    // From "sr", "rt", the record end 0xA807 (false) and the 4-minute
    // time-out (true); runs without a session too.
    static void processStopRecordFromTsToFile(bool timeout);
    // The time-out 0x6E14 came: it is no longer pending.
    static void recorderTimeoutCame();
    void processRecordFromPrChToFileEnter1(HeapStr& line);
    void processRecordFromPrChToFileEnter2(HeapStr& line);
    void processRecordFromPrChToFileEnter3(HeapStr& line);
    void processStopRecordFromPrChToFileEnter1(HeapStr& line);
    void processStopRecordFromPrChToFileEnter2(HeapStr& line);
    void isdnLoop();

    // Program-wide levels and number of trace files.
    static bool getTraceIsActive(unsigned level);
    static void setTraceIsActive(unsigned level, bool on);
    static unsigned char getNumberOfTraceFiles();
    static void setNumberOfTraceFiles(unsigned char count);
    static void startRecordingToFile();
    static bool stopRecordingToFile();

    // The line of a trace record to the tracer channel, the session and the
    // trace files; the buffer stays with the caller.
    static void showSwitchAction(SigRec* record);
    static HeapStr getProcName(unsigned pid);
    static bool isH8M(unsigned char) { return true; }

private:
    void backToMenu();
    void toggleLevel(unsigned level);
    void toggleTraceToFile();
    void startRecorder();
    bool changeReceiveTsStep(HeapStr const& line, unsigned max, unsigned& value, unsigned next, char const* prompt);
    void callPortRefStep(HeapStr const& line, char const* notNumber, unsigned next);

    unsigned myInputState;
};

// The open session, or none.
extern CrMonSwitchMonC* crActiveMonitor;

// The line as a decimal number, trailing blanks and control characters cut;
// false when it is empty or holds anything but digits (values above
// 0xFFFFFFFF read as 0xFFFFFFFF).
bool crmon__readNumber(HeapStr const& line, unsigned& value);

// A request to brol's switching process crSwiContProc.
void crmon__toSwitching(void* request);
