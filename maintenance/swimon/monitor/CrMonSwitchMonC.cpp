// The session: construction, the stored settings, the main menu and its
// keywords, the level toggles and the number of trace files.

#include "CrMonSwitchMonC.h"

#include "CrMonQueueC.h"
#include "CrMonTraceLevels.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include "SmSysDbAccessAsynchFacadeC.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <string>

CrMonSwitchMonC* crActiveMonitor = nullptr;

namespace {

struct ToggleS {
    char const* name;
    char const* off;
    char const* on;
};
const ToggleS toggles[] = {
    {"1 - Trace SwiMgr   switching commands (", "SwiMgr - Tracing turned off.", "SwiMgr - Tracing turned on."},
    {"2 - Trace ConMgr   switching commands (", "ConMgr - Tracing turned off.", "ConMgr - Tracing turned on."},
    {"3 - Trace Conns    switching commands (", "Conns - Tracing turned off.", "Conns - Tracing turned on."},
    {"4 - Trace ACE      switching commands (", "ACE - Tracing turned off.", "ACE - Tracing turned on."},
    {"5 - Trace Nolpax/Pcm Switch switching commands (", "Switching devcie - Tracing turned off.",
     "Switching device - Tracing turned on."},
    {"6 - Trace DSP      switching commands (", "DSP - Tracing turned off.", "DSP - Tracing turned on."},
    {"7 - Trace Quova    switching commands (", "Quova - Tracing turned off.", "Quova - Tracing turned on."},
    {"8 - Trace TS's     switching commands (", "Ts's - Tracing turned off.", "Ts's - Tracing turned on."},
    {"9 - Trace DSP Data switching commands (", "DspData - Tracing turned off.", "DspData - Tracing turned on."},
    {"a - Trace to file  switching commands (", nullptr, nullptr},
};

char const* const menuHead[] = {
    "Switching monitor main menu:",
    "",
    "cr          - Change receive Ts [pRef Channel Hw Ts N]",
    "fc          - Change Flow Control Parameters",
    "df          - Dump Flow Control Parameters",
};
char const* const menuMiddle[] = {
    "rt          - Record from HwTs to File [Hw Ts]",
    "sr          - Stop Record from HwTs to File",
    "di          - dump connections id's",
    "dc [connId] - dump connections",
    "do [objId]  - dump switching objects",
    "ds [slotId] - dump NOLPAX/PCM SWITCH connections (slotId 0 = baseplate)",
    "dh          - dump QTZ H2M usage",
    "dp [slotId] - dump QUOVA  connections (slotId 0 = baseplate)",
    "il          - isdn loops on/off",
    "rpc         - Record Call from PortRef Channel",
    "spc         - Stop Record Call from PortRef Channel",
};

// The levels in the order the writers are switched on at the start of a
// session (4 and 9 are flags only) and off at its end (4 and 9 untouched).
const unsigned startOrder[] = {CrMonLevelSwiMgr, CrMonLevelConMgr, CrMonLevelConns, CrMonLevelAce, CrMonLevelDsp,
                               CrMonLevelTimeSlots, CrMonLevelQuova, CrMonLevelDspData};
const unsigned endOrder[] = {CrMonLevelSwiMgr, CrMonLevelConMgr, CrMonLevelConns, CrMonLevelAce, CrMonLevelDsp,
                             CrMonLevelTimeSlots, CrMonLevelQuova, CrMonLevelDspData};

bool contains(std::string const& upper, char const* keyword) { return upper.find(keyword) != std::string::npos; }

}  // namespace

void crmon__toSwitching(void* request)
{
    auto* sig = static_cast<SigRec*>(request);
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_crSwiContProc, true);
}

bool crmon__readNumber(HeapStr const& line, unsigned& value)
{
    std::string text = line.cstr();
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    if (text.empty()) return false;
    unsigned long long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<unsigned>(c - '0');
        if (number > 0xFFFFFFFFull) number = 0xFFFFFFFFull;
    }
    value = static_cast<unsigned>(number);
    return true;
}

CrMonSwitchMonC::CrMonSwitchMonC() : MaMonitorC(PasswordMaintenance, true, "Password: "), myInputState(StateMenu)
{
    crActiveMonitor = this;
}

CrMonSwitchMonC::~CrMonSwitchMonC()
{
    if (crActiveMonitor == this) crActiveMonitor = nullptr;
}

void CrMonSwitchMonC::firstMonAction()
{
    unsigned char files = 0;
    bool levels[CrMonLevelCount] = {};
    if (!SmSysDbAccessAsynchFacadeC::sendAndWaitGetSwimonSettings(files, levels[0], levels[1], levels[2], levels[3],
                                                                  levels[4], levels[5], levels[6], levels[7],
                                                                  levels[8], levels[9])) {
        files = 0;
        for (bool& level : levels) level = false;
    }
    setNumberOfTraceFiles(files);
    for (unsigned level = 0; level < CrMonLevelCount; ++level) setTraceIsActive(level, levels[level]);
    for (unsigned level : startOrder) crmon__switchWriter(level, levels[level]);
    showMainMenu();
}

void CrMonSwitchMonC::lastAction()
{
    for (unsigned level : endOrder) crmon__switchWriter(level, false);
    storeFilterSettings();
    printLn("Exiting the monitor.");
}

void CrMonSwitchMonC::storeFilterSettings()
{
    bool levels[CrMonLevelCount];
    for (unsigned level = 0; level < CrMonLevelCount; ++level) levels[level] = getTraceIsActive(level);
    SmSysDbAccessAsynchFacadeC::sendAndWaitSetSwimonSettings(getNumberOfTraceFiles(), levels[0], levels[1], levels[2],
                                                             levels[3], levels[4], levels[5], levels[6], levels[7],
                                                             levels[8], levels[9]);
}

void CrMonSwitchMonC::showMainMenu()
{
    std::string menu;
    for (char const* line : menuHead) menu += std::string(line) + "\n\r";
    menu += "nf          - Change Number of Files [" + std::to_string(getNumberOfTraceFiles()) + "]\n\r";
    for (char const* line : menuMiddle) menu += std::string(line) + "\n\r";
    for (unsigned level = 0; level < CrMonLevelCount; ++level)
        menu += std::string(toggles[level].name) + (getTraceIsActive(level) ? "ON" : "OFF") + ")\n\r";
    menu += "s - Store filter settings\n\r";
    menu += "0 - Exit the monitor\n\r";
    menu += "\n\r";
    print(menu.c_str());
    print("Your choice, please: ");
}

void CrMonSwitchMonC::display(char const* format, ...)
{
    char text[241];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    text[120] = '\0';
    print(text);
}

void CrMonSwitchMonC::printSwitchingCommandError(unsigned code)
{
    if (crActiveMonitor != nullptr)
        crActiveMonitor->display("Switching command failed due to error %d (CrConErrorC::SwitchingError)",
                                 static_cast<int>(code));
}

void CrMonSwitchMonC::backToMenu()
{
    myInputState = StateMenu;
    showMainMenu();
}

void CrMonSwitchMonC::toggleLevel(unsigned level)
{
    const bool on = !getTraceIsActive(level);
    setTraceIsActive(level, on);
    crmon__switchWriter(level, on);
    printLn(on ? toggles[level].on : toggles[level].off);
}

void CrMonSwitchMonC::toggleTraceToFile()
{
    if (!getTraceIsActive(CrMonLevelTraceToFile)) {
        setTraceIsActive(CrMonLevelTraceToFile, true);
        printLn("Trace to file - Tracing turned on.");
        return;
    }
    setTraceIsActive(CrMonLevelTraceToFile, false);
    printLn("Trace to file - Tracing turned off.");
    CrMonQueueC& queue = CrMonQueueC::getInstance();
    if (queue.isEmpty()) return;
    if (getNumberOfTraceFiles() == 0) setNumberOfTraceFiles(1);
    printLn(queue.writeLogToFs() ? "New file successfully written to file system"
                                 : "Error - no new file written to file system");
}

void CrMonSwitchMonC::startRecordingToFile() { setTraceIsActive(CrMonLevelTraceToFile, true); }

bool CrMonSwitchMonC::stopRecordingToFile()
{
    setTraceIsActive(CrMonLevelTraceToFile, false);
    CrMonQueueC& queue = CrMonQueueC::getInstance();
    return !queue.isEmpty() && queue.writeLogToFs();
}

void CrMonSwitchMonC::processChangeNrOfFiles(HeapStr& line)
{
    unsigned number = 0;
    if (!crmon__readNumber(line, number)) {
        backToMenu();
        return;
    }
    if (number >= 1 && number <= maxTraceFiles) {
        setNumberOfTraceFiles(static_cast<unsigned char>(number));
        backToMenu();
        return;
    }
    print("Invalid value - try again\r\n");
    print("Please enter the Number of Files ");
    print(" : ");
}

void CrMonSwitchMonC::interpretCmd(HeapStr& line)
{
    switch (myInputState) {
    case StateMenu: break;
    case StateCrPortRef: processChangeReceiveTs1(line); return;
    case StateCrChannel: processChangeReceiveTs2(line); return;
    case StateCrHighway: processChangeReceiveTs3(line); return;
    case StateCrSlot: processChangeReceiveTs4(line); return;
    case StateCrNibble: processChangeReceiveTs5(line); return;
    case StateRtFiles: processRecordFromTsToFileEnter1(line); return;
    case StateRtHighway: processRecordFromTsToFileEnter2(line); return;
    case StateRtSlot: processRecordFromTsToFileEnter3(line); return;
    case StateRpcPortRef: processRecordFromPrChToFileEnter1(line); return;
    case StateRpcChannel: processRecordFromPrChToFileEnter2(line); return;
    case StateRpcIndexed: processRecordFromPrChToFileEnter3(line); return;
    case StateSpcPortRef: processStopRecordFromPrChToFileEnter1(line); return;
    case StateSpcChannel: processStopRecordFromPrChToFileEnter2(line); return;
    case StateNumberOfFiles: processChangeNrOfFiles(line); return;
    default: return;
    }
    std::string upper = line.cstr();
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (contains(upper, "IL")) {
        isdnLoop();
    } else if (contains(upper, "D")) {
        interpretDumpCmd(line);
    } else if (contains(upper, "CR")) {
        myInputState = StateCrPortRef;
        print("Please enter the port reference : ");
    } else if (contains(upper, "NF")) {
        myInputState = StateNumberOfFiles;
        print("Please enter the Number of Files ");
        print("[1..");
        print("4");
        print("] : ");
    } else if (contains(upper, "RT")) {
        myInputState = StateRtFiles;
        display("Please enter the Number of Wave Files [1..%d] : ", maxWaveFiles);
    } else if (contains(upper, "SR")) {
        processStopRecordFromTsToFile(false);
    } else if (contains(upper, "RPC")) {
        myInputState = StateRpcPortRef;
        display("Please enter the PortReference: ");
    } else if (contains(upper, "SPC")) {
        myInputState = StateSpcPortRef;
        display("Please enter the PortReference: ");
    } else if (contains(upper, "SM") || contains(upper, "CM")) {
        // Logging the media server's output is not offered here.
    } else {
        for (unsigned level = 0; level < CrMonLevelTraceToFile; ++level) {
            if (upper.find(static_cast<char>('1' + level)) != std::string::npos) {
                toggleLevel(level);
                return;
            }
        }
        if (contains(upper, "A"))
            toggleTraceToFile();
        else if (contains(upper, "S"))
            storeFilterSettings();
        else if (contains(upper, "0"))
            stop(false);
        else
            showMainMenu();
    }
}
