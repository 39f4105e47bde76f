// Manual allocation and release of DSP resources: the four menus, the
// prompts and the loops over the count the user gives.

#include "CrDspMonAllocKinds.h"

#include "CrConErrorC.h"
#include "CrConH8mTimeSlotAdminC.h"
#include "CrDspInterfaceC.h"

#include <string>

using namespace crdspmon;

namespace {

const int mainMenu = -1;
const int wavePlayerNow = 66;
const unsigned char maxCount = 100;

struct MenuS {
    char const* text;
    struct {
        char key;
        int target;  // a prompt state, a menu state or the main menu
    } choices[10];
    unsigned count;
    bool noneStays;
};

const MenuS menus[] = {
    {"DSP monitor CR Switching Command Menu:\n\r\n\r0 - Return to the main menu\n\r\n\r1 - Dect Processing: Allocate and "
     "connect\n\r2 - Dect Processing: Disconnect and deallocate\n\r3 - Handsfree: Allocate and connect\n\r4 - "
     "Handsfree: Disconnect and deallocate\n\r5 - 3pty Conferenc: Allocate and connect\n\r6 - 3pty Conferenc:  "
     "Disconnect and deallocate\n\r7 - More...\n\r",
     {{'0', mainMenu}, {'1', 58}, {'2', 60}, {'3', 62}, {'4', 64}, {'5', 30}, {'6', 32}, {'7', 27}},
     8,
     false},
    {"DSP monitor CR Switching Command Menu:\n\r\n\r0 - Return to the main menu\n\r\n\r1 - Call Waiting: Allocate and "
     "connect\n\r2 - Call Waiting: Disconnect and deallocate\n\r3 - Intrusion: Alloc and connect\n\r4 - Intrusion: "
     "Disconnect and deallocate\n\r5 - Tone Generator: Alloc and connect\n\r6 - Tone Generator: Disconnect and "
     "deallocate\n\r7 - Tone Decoder: Allocate and connect\n\r8 - Tone Decoder: Disconnect and deallocate\n\r9 - "
     "More...\n\r",
     {{'0', mainMenu}, {'1', 38}, {'2', 40}, {'3', 42}, {'4', 44}, {'5', 46}, {'6', 48}, {'7', 50}, {'8', 52},
      {'9', 28}},
     10,
     false},
    {"DSP monitor CR Switching Command Menu:\n\r\n\r0 - Return to the main menu\n\r\n\r1 - Dial Tone Decoder: Allocate "
     "and connect\n\r2 - Dial Tone Decoder: Disconnect and deallocate\n\r3 - 6pty Conferenc: Allocate and connect\n\r4 "
     "- 6pty Conferenc: Disconnect and deallocate\n\r5 - More...\n\r",
     {{'0', mainMenu}, {'1', 54}, {'2', 56}, {'3', 34}, {'4', 36}, {'5', 29}},
     6,
     false},
    {"DSP monitor CR Switching Command Menu:\n\r\n\r0 - Return to the main menu\n\r\n\r1 - Wave Player: Allocate and "
     "connect\n\r2 - Wave Player: Disconnect and deallocate\n\r3 - Wave Recorder: Allocate and connect\n\r4 - Wave "
     "Recorder: Disconnect and deallocate\n\r5 - Back...\n\r",
     {{'0', mainMenu}, {'1', wavePlayerNow}, {'2', 69}, {'3', 67}, {'4', 71}, {'5', mainMenu}},
     6,
     true},
};
const unsigned firstMenu = 26;

std::string prompt(char const* action, char const* lower, char const* word)
{
    return std::string("DSP monitor ") + action + " " + word + " connection Menu:\n\r" + std::string(42, '-') +
           "\n\r\n\rPlease enter the number of " + word + " Resources to " + lower + ": ";
}

}  // namespace

void CrDspMonC::showSwitchingCommandMenu1() { goTo(26); }
void CrDspMonC::showSwitchingCommandMenu4() { goTo(29); }

void CrDspMonC::goTo(int target)
{
    if (target == mainMenu) {
        showMainMenu();
    } else if (target == wavePlayerNow) {
        processAllocWavePlayer();
    } else if (target >= static_cast<int>(firstMenu) && target < static_cast<int>(firstMenu) + 4) {
        show(static_cast<unsigned>(target), nullptr);
        printLn(menus[target - firstMenu].text);
        print(yourChoice);
    } else if (KindS const* kind = kindOfState(static_cast<unsigned>(target))) {
        if (static_cast<unsigned>(target) == kind->releasePrompt)
            showDeallocMenu(*kind);
        else
            showAllocMenu(*kind);
    }
}

void CrDspMonC::processSwitchingMenu(HeapStr& line)
{
    MenuS const& menu = menus[myMenuState - firstMenu];
    for (unsigned i = 0; i < menu.count; ++i)
        if (line.findFirst(menu.choices[i].key, String::matchNoCase) != String::noPos) {
            goTo(menu.choices[i].target);
            return;
        }
    if (!menu.noneStays) showMainMenu();
}

void CrDspMonC::showMenuOf(KindS const& kind) { goTo(static_cast<int>(kind.menu)); }

void CrDspMonC::showAllocMenu(KindS const& kind)
{
    show(kind.allocPrompt, nullptr);
    print(kind.allocPromptText != nullptr ? std::string(kind.allocPromptText).c_str()
                                          : prompt("Allocate", "allocate", kind.word).c_str());
}

void CrDspMonC::showDeallocMenu(KindS const& kind)
{
    show(kind.releasePrompt, nullptr);
    print(kind.releasePromptText != nullptr ? std::string(kind.releasePromptText).c_str()
                                            : prompt("Deallocate", "deallocate", kind.word).c_str());
}

void CrDspMonC::processAllocationState(HeapStr& line)
{
    KindS const* kind = kindOfState(myMenuState);
    if (kind == nullptr) {
        showSwitchingCommandMenu4();
    } else if (myMenuState == kind->allocPrompt) {
        allocateCount(*kind, line);
    } else if (myMenuState == kind->releasePrompt) {
        deallocateCount(*kind, line);
    } else {
        showMenuOf(*kind);
    }
}

void CrDspMonC::allocateCount(KindS const& kind, HeapStr& line)
{
    unsigned char count = 0;
    if (!number(line, count) || count >= maxCount) {
        invalidEntry();
        showAllocMenu(kind);
        return;
    }
    printLn();
    for (unsigned i = 0; i < count; ++i) allocateOne(kind, new CrDspMonitorResInfoC());
    print(pressReturn);
    myMenuState = kind.allocResult;
}

void CrDspMonC::processAllocWavePlayer()
{
    clearScreen();
    allocateOne(kindOfList(10), new CrDspMonitorResInfoC());
    print(pressReturn);
    myMenuState = kindOfList(10).allocResult;
}

void CrDspMonC::processAllocWaveRecorder(HeapStr& line)
{
    KindS const& kind = kindOfList(11);
    HeapStr text(line);
    text.trimTail();
    unsigned short const slash = text.findFirst('/');
    unsigned char highway = 0, slot = 0;
    if (slash == String::noPos || !number(HeapStr(text, slash, 0), highway) ||
        !number(HeapStr(text, static_cast<unsigned short>(text.currLen() - slash - 1), slash + 1), slot)) {
        invalidEntry();
        showAllocMenu(kind);
        return;
    }
    auto* record = new CrDspMonitorResInfoC();
    record->setTimeslot(CrConTimeSlotC(highway, slot));
    allocateOne(kind, record);
    print(pressReturn);
    myMenuState = kind.allocResult;
}

void CrDspMonC::allocateOne(KindS const& kind, CrDspMonitorResInfoC* record)
{
    CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
    for (unsigned i = 0; i < kind.newSlots; ++i) {
        CrConErrorC error;
        CrConTimeSlotC slot;
        if (admin == nullptr || !admin->allocate(error, slot)) {
            printLn("Could not allocate new timeslots");
            returnSlots(kind, *record);
            delete record;
            return;
        }
        record->setTimeslot(slot);
    }
    CrDspInterfaceC& dsp = *CrDspInterfaceC::getInstance();
    CrDspResourceIdC& id = *record->getResourceIdP();
    bool done = false;
    if (!kind.alloc(dsp, id)) {
        printLn("Could not allocate a new resource");
    } else if (!kind.connect(dsp, *record)) {
        printLn("Could not connect the new resource");
        dsp.deallocResource(id);
    } else if (kind.update != nullptr && !kind.update(dsp, *record)) {
        printLn("Could not update the new resource");
        dsp.deallocResource(id);
    } else {
        done = true;
    }
    if (!done) {
        returnSlots(kind, *record);
        delete record;
        return;
    }
    myHeld[kind.list].push_back(record);
    successLine(kind, *record);
    countLine(kind);
}

void CrDspMonC::successLine(KindS const& kind, CrDspMonitorResInfoC& record)
{
    if (kind.successText != nullptr) {
        printLn(kind.successText);
    } else if (kind.allocPrompt == 0) {
        CrConTimeSlotC slot;
        record.getTimeslot(0, slot);
        fmtPrintLn("A new %s resource is allocated and connected to HW/TS: %d/%d\n\r", kind.upperWord, slot.highway(),
                   slot.slot());
    } else {
        fmtPrintLn("A new %s resource is allocated and connected", kind.upperWord);
    }
}

void CrDspMonC::countLine(KindS const& kind)
{
    fmtPrintLn("The number of allocated %s resources by this monitor is: %u\n\r", kind.countWord,
               static_cast<unsigned>(myHeld[kind.list].size()));
}

void CrDspMonC::returnSlots(KindS const& kind, CrDspMonitorResInfoC& record)
{
    CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
    CrConTimeSlotC slot;
    for (unsigned char i = 0; admin != nullptr && i < kind.newSlots && record.getTimeslot(i, slot); ++i)
        admin->free(slot);
}

void CrDspMonC::deallocateCount(KindS const& kind, HeapStr& line)
{
    unsigned char count = 0;
    if (!number(line, count) || count >= maxCount) {
        invalidEntry();
        showDeallocMenu(kind);
        return;
    }
    printLn();
    for (unsigned i = 0; i < count; ++i) deallocateOne(kind);
    if (kind.menu != 29) print(pressReturn);
    myMenuState = kind.releasePrompt + 1;
}

void CrDspMonC::deallocateOne(KindS const& kind)
{
    std::vector<CrDspMonitorResInfoC*>& held = myHeld[kind.list];
    if (held.empty()) {
        printLn("There are no more resource allocated by this monitor");
        return;
    }
    CrDspMonitorResInfoC* record = held.front();
    CrDspInterfaceC& dsp = *CrDspInterfaceC::getInstance();
    CrDspResourceIdC& id = *record->getResourceIdP();
    if (kind.releaseInOne) {
        if (!kind.disconnect(dsp, id)) {
            printLn("Could not disconnet and dealloc the resource");
            return;
        }
    } else if (!kind.disconnect(dsp, id)) {
        printLn("Could not disconnet the resource");
        return;
    } else if (!dsp.deallocResource(id)) {
        printLn("Could not dealloc the resource");
        return;
    }
    returnSlots(kind, *record);
    held.erase(held.begin());
    delete record;
    fmtPrintLn("A %s resource is disconnected and deallocated", kind.upperWord);
    countLine(kind);
}
