#pragma once
// A DSP monitor session on port 1078: text menus that show the DSPs and
// their resources as the DSP manager reports them, take resources by hand
// and send maintenance commands to the DSPs. Every screen is one menu
// state; the line the user enters is the answer of the screen shown last.

#include "CrDspMonDspInfoC.h"
#include "CrDspMonitorResInfoC.h"
#include "CrDspMonSignals.h"
#include "MaMonitorC.h"

#include <vector>

struct SigRec;
class CrDspMonC;

// The session that exists now, or null.
extern CrDspMonC* crDspActiveMon;

class CrDspMonC : public MaMonitorC {
public:
    static const unsigned answerLimitMs = 1000;
    static const unsigned reloadLimitMs = 30000;
    static const unsigned pauseMs = 1500;
    static const unsigned lists = 12;
    static const unsigned states = 87;
    static const unsigned beforeLogin = 86;

    CrDspMonC();
    ~CrDspMonC() override;

    void lastAction() override;
    // A family-0x47 signal; taken (and freed) or left to the caller.
    void handleSig(SigRec*& signal) override;
    void interpretCmd(HeapStr& line) override;
    void firstMonAction() override;
    MaMonScreenC* populateMenuStructure() const override { return nullptr; }

    unsigned menuState() const { return myMenuState; }

    // One kind of manual allocation (CrDspMonAllocKinds.cpp).
    struct KindS;

private:
    static constexpr char pressReturn[] = "Press return to continue: ";
    static constexpr char yourChoice[] = "Your choice, please: ";

    using LineHandler = void (CrDspMonC::*)(HeapStr& line);
    using Show = void (CrDspMonC::*)();
    struct ChoiceS {
        char key;
        Show show;
    };
    static const LineHandler ourStates[states];

    // Screens of the main functions (CrDspMonViews.cpp).
    void show(unsigned state, char const* text);
    void showMainMenu();
    void showDspView();
    void showResourceView();
    void showResourceTotalView(DspMonResourcesRec const* list);
    void showResourceDspView(DspMonResourcesRec const* list);
    void showResourceTypeView(DspMonResourcesRec const* list);
    void showSwitchingView();
    void showResourceMonitorMenu();
    void showResourceMonitorView();
    void monitorDspResource();
    void monitorDspSwitching();
    void processMainMenu(HeapStr& line);
    void processResourceMenu(HeapStr& line);
    void processResourceMonitorMenu(HeapStr& line);
    void toMainMenu(HeapStr& line);
    void toResourceMenu(HeapStr& line);
    void leaveResourceMonitor(HeapStr& line);
    void leaveCommandTrace(HeapStr& line);
    void ignoreLine(HeapStr& line);
    void stopSession();
    void updateCounts(SigRec const* signal);
    void printDtmf(SigRec const* signal);
    void printLine(SigRec const* signal);
    bool takeResourceList(SigRec* signal) const;

    // Manual allocation and release (CrDspMonAlloc.cpp).
    void showSwitchingCommandMenu1();
    void showSwitchingCommandMenu4();
    void processSwitchingMenu(HeapStr& line);
    void processAllocationState(HeapStr& line);
    void processAllocWavePlayer();
    void processAllocWaveRecorder(HeapStr& line);
    void showAllocMenu(KindS const& kind);
    void showDeallocMenu(KindS const& kind);
    void allocateCount(KindS const& kind, HeapStr& line);
    void deallocateCount(KindS const& kind, HeapStr& line);
    void allocateOne(KindS const& kind, CrDspMonitorResInfoC* record);
    void deallocateOne(KindS const& kind);
    void countLine(KindS const& kind);
    void returnSlots(KindS const& kind, CrDspMonitorResInfoC& record);
    void showMenuOf(KindS const& kind);
    void successLine(KindS const& kind, CrDspMonitorResInfoC& record);

    // Maintenance commands (CrDspMonCommands.cpp, CrDspMonSettings.cpp).
    void showCommandMenu();
    void showHwResetMenu();
    void showReloadCodeMenu();
    void showSendCommandMenu();
    void showReadMemoryMenu();
    void showWriteMemoryMenu();
    void showDisableDspMenu();
    void showMemAccessMenu();
    void showMemAccess1Menu();
    void showMemAccess2Menu();
    void processCommandMenu(HeapStr& line);
    void toCommandMenu(HeapStr& line);
    void processHwReset(HeapStr& line);
    void processReloadCode1(HeapStr& line);
    void processReloadCode2(HeapStr& line);
    void processReadMemory1(HeapStr& line);
    void processReadMemory2(HeapStr& line);
    void processReadMemory3(HeapStr& line);
    void processWriteMemory1(HeapStr& line);
    void processWriteMemory2(HeapStr& line);
    void processWriteMemory3(HeapStr& line);
    void processWriteMemory4(HeapStr& line);
    void processMemAccess(HeapStr& line);
    void processMemAccess1(HeapStr& line);
    void processMemAccess2(HeapStr& line);
    void toMemAccessMenu(HeapStr& line);
    void readBuffer(unsigned mode, HeapStr& line);
    void sendRead(unsigned mode);
    void memoryAnswer(SigRec const* signal);
    void freePendingWrite();
    // "Invalid entry" and the pause before the screen is shown again.
    void invalidEntry();
    // The pause that lets a message be read before the next screen.
    static void pauseBeforeScreen();
    // True for a valid entry; else "Invalid entry", the pause and again.
    bool entered(bool valid, Show again);
    void goTo(int target);

    void queryDectHomologation();
    void showDectHomologationMenu(DspMonDectHomologationRec const* state);
    void processDectHomologation(HeapStr& line);
    // 0x472D with one switch toggled (or none) and the parameter set or not;
    // the 0x472E answer within a second, or null.
    SigRec* sendDectHomologation(unsigned toggle, bool setParameter, unsigned short parameter);
    void showHandsfreeHomologationMenu();
    void showHandsfreeParam1Menu();
    void showHandsfreeParam2Menu();
    void showHandsfreeParam12Menu1();
    void showHandsfreeParam12Menu2();
    void showDectParamMenu();
    void showTuning(unsigned state, char const* title, char const* what);
    void processHandsfreeHomologation(HeapStr& line);
    void processHandsfreeHomologation1(HeapStr& line);
    void processHandsfreeHomologation2(HeapStr& line);
    void processHandsfreeHomologation121(HeapStr& line);
    void processHandsfreeHomologation122(HeapStr& line);
    void processDectHomologation4(HeapStr& line);
    void sendHandsfree(bool setFirst, unsigned short first, bool setSecond, unsigned short second);
    void showMFToneDetectorMenu1();
    void showMFToneDetectorMenu2();
    void processMFToneDetectorMenu1(HeapStr& line);
    void processMFToneDetectorMenu2(HeapStr& line);

    // The first choice of the list the line holds, ignoring case; else none.
    void choose(HeapStr const& line, ChoiceS const* choices, unsigned count, Show none);

    unsigned myMenuState;
    std::vector<CrDspMonitorResInfoC*> myHeld[lists];
    unsigned myStartAddress;
    unsigned short myWordCount;
    unsigned char myDspIndex;
    unsigned short myCurrentWord;
    unsigned short myFirstHandsfreeParam;
    std::vector<CrDspMonDspInfoC*> myDspList;
    bool myReturnToMemAccess;
    bool myDecisionValues;
    DspMonRWDspRec* myPendingWrite;
};

// Helpers of the session's files.
namespace crdspmon {
// Sends to the DSP manager through the process-name table.
void toManager(SigRec* signal);
// An 8-byte request without fields.
void request(unsigned sigNo);
// The first signal sigNo within the limit, or null.
SigRec* await(unsigned sigNo, unsigned limitMs);
// A decimal number of the width, after trailing blanks and control
// characters are cut: digits only.
bool number(HeapStr const& line, unsigned char& value);
bool number(HeapStr const& line, unsigned short& value);
bool number(HeapStr const& line, unsigned& value);
}  // namespace crdspmon
