// The main menu and the views of the DSPs, their resources and commands.

#include "CrDspMonC.h"

#include "CrDspInterfaceC.h"
#include "CrDspResourceC.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <cstdio>
#include <cstring>


namespace {

const char tableHead[] = "Dsp Resource                            Active In use";
const char tableLine[] = "-----------------------------------------------------";

// "%d" cut to three characters.
struct CountS {
    explicit CountS(long value) { std::snprintf(text, sizeof text, "%ld", value); }
    char text[24];
};

HeapStr kindText(unsigned kind)
{
    HeapStr text;
    CrDspResourceEnumC(static_cast<unsigned short>(kind)).toStr(text);
    return text;
}

CrDspResourceC const* resourceAt(DspMonResourcesRec const* list, unsigned i)
{
    return list->resources[i];
}

char const* yesNo(bool value) { return value ? "Yes    " : "No     "; }

}  // namespace

void CrDspMonC::showMainMenu()
{
    show(0, nullptr);
    printLn("DSP monitor main menu:\n\r\n\r0 - Exit the monitor\n\r\n\r1 - View DSP information\n\r2 - View DSP Resource "
            "information\n\r3 - View DSP Switching information\n\r4 - Monitor DSP Resources information\n\r5 - Monitor "
            "DSP switching commands\n\r6 - Send commands to the DSP\n\r7 - Manual Resource alloc / dealloc\n\r8 - Dect "
            "Homologation Switches\n\r9 - Handsfree and Dect Parameter Tuning\n\ra - MF Tone Detector Settings\n\rm - "
            "DSP memory access\n\r");
    print(yourChoice);
}

void CrDspMonC::processMainMenu(HeapStr& line)
{
    static const ChoiceS choices[] = {
        {'0', &CrDspMonC::stopSession},
        {'1', &CrDspMonC::showDspView},
        {'2', &CrDspMonC::showResourceView},
        {'3', &CrDspMonC::showSwitchingView},
        {'4', &CrDspMonC::showResourceMonitorMenu},
        {'5', &CrDspMonC::monitorDspSwitching},
        {'6', &CrDspMonC::showCommandMenu},
        {'7', &CrDspMonC::showSwitchingCommandMenu1},
        {'8', &CrDspMonC::queryDectHomologation},
        {'9', &CrDspMonC::showHandsfreeHomologationMenu},
        {'a', &CrDspMonC::showMFToneDetectorMenu1},
        {'m', &CrDspMonC::showMemAccessMenu},
    };
    choose(line, choices, sizeof choices / sizeof choices[0], &CrDspMonC::showMainMenu);
}

void CrDspMonC::stopSession() { stop(false); }

void CrDspMonC::toMainMenu(HeapStr&) { showMainMenu(); }

void CrDspMonC::toResourceMenu(HeapStr&) { showResourceView(); }

void CrDspMonC::showDspView()
{
    show(1, nullptr);
    printLn("DSP monitor Dsp View:\n\r\n\rDsp Location       Sw                            Version  Dsp           "
            "Dfcp\n\r----------------------------------------------------------------------------\n\r");
    for (unsigned i = 0; i < myDspList.size(); ++i) {
        CrDspMonDspInfoC const& dsp = *myDspList[i];
        HeapStr location, image, version;
        dsp.location.toStr(location);
        dsp.firmwareImage.toStr(image);
        dsp.dspVersion.toStr(version);
        fmtPrint("%-3.3s %-14.14s %-30.30s%02d.%02d    %-13.13s %02d.%02d ", CountS(i).text, location.cstr(),
                 image.cstr(), dsp.softwareMajor, dsp.softwareMinor, version.cstr(), dsp.dfcpMajor, dsp.dfcpMinor);
        printLn();
    }
    printLn();
    print(pressReturn);
}

void CrDspMonC::showResourceView()
{
    show(2, nullptr);
    printLn("DSP resource menu:\n\r\n\r0 - Return to the main menu\n\r\n\r1 - View all resources\n\r2 - View all "
            "resources by DSP\n\r3 - View all resources by resource type\n\r");
    print(yourChoice);
}

bool CrDspMonC::takeResourceList(SigRec* signal) const
{
    // The addresses are objects of this program's DSP manager: nobody else's
    // list is read, nor one longer than its signal.
    if (OsLibDeviceSynchFacadeC::sender(&signal) != crDspManProc_ || crDspManProc_ == 0) return false;
    unsigned const size = OsLibDeviceSynchFacadeC::bufSize(&signal);
    if (size < offsetof(DspMonResourcesRec, resources)) return false;
    auto const* list = reinterpret_cast<DspMonResourcesRec const*>(signal);
    return size >= offsetof(DspMonResourcesRec, resources) + 8u * list->resourceCount;
}

void CrDspMonC::processResourceMenu(HeapStr& line)
{
    HeapStr digits(line);
    digits.stripNonHexDigits();
    unsigned char choice = 0;
    if (!digits.toInt(choice)) {
        showMainMenu();
        return;
    }
    if (choice == 0 || choice > 3) {
        printLn("Invalid option");
        pauseBeforeScreen();
        showResourceView();
        return;
    }
    crdspmon::request(DspMonResourceListSig);
    SigRec* answer = nullptr;
    unsigned long long const deadline = OsLibDeviceSynchFacadeC::getTimeMs() + answerLimitMs;
    for (;;) {
        unsigned long long const now = OsLibDeviceSynchFacadeC::getTimeMs();
        if (now >= deadline) break;
        answer = crdspmon::await(DspMonResourcesSig, static_cast<unsigned>(deadline - now));
        if (answer == nullptr || takeResourceList(answer)) break;
        OsLibDeviceSynchFacadeC::freeBuf(&answer);
    }
    if (answer == nullptr) {
        printLn("Failed to collect resource information, please try again later");
        pauseBeforeScreen();
        showMainMenu();
        return;
    }
    auto const* list = reinterpret_cast<DspMonResourcesRec const*>(answer);
    if (line.findFirst('1') != String::noPos)
        showResourceTotalView(list);
    else if (line.findFirst('2') != String::noPos)
        showResourceDspView(list);
    else if (line.findFirst('3') != String::noPos)
        showResourceTypeView(list);
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
}

// One row per resource of the list that the filter takes.
template <typename Filter>
static void resourceRows(MaMonitorC& session, DspMonResourcesRec const* list, Filter take)
{
    for (unsigned i = 0; i < list->resourceCount; ++i) {
        CrDspResourceC const* resource = resourceAt(list, i);
        if (resource == nullptr || !take(*resource)) continue;
        HeapStr kind = kindText(resource->getType());
        session.fmtPrintLn("%-4.4s%-36.36s%s%s", CountS(resource->getDspId()).text, kind.cstr(),
                           yesNo(resource->getActive()), yesNo(resource->getInUse()));
    }
}

template <typename Filter>
static void countResources(DspMonResourcesRec const* list, Filter take, long& total, long& used)
{
    total = used = 0;
    for (unsigned i = 0; i < list->resourceCount; ++i) {
        CrDspResourceC const* resource = resourceAt(list, i);
        if (resource == nullptr || !take(*resource)) continue;
        ++total;
        if (resource->getInUse()) ++used;
    }
}

static void tableHeadLines(MaMonitorC& session)
{
    session.printLn(tableHead);
    session.printLn(tableLine);
}

void CrDspMonC::showResourceTotalView(DspMonResourcesRec const* list)
{
    show(4, nullptr);
    printLn("DSP monitor Resource Totals View:\n\r");
    auto all = [](CrDspResourceC const&) { return true; };
    long total = 0, used = 0;
    countResources(list, all, total, used);
    total = list->resourceCount;
    fmtPrint("In the whole system there are %-3.3s total resources\n\r", CountS(total).text);
    fmtPrint("In the whole system there are %-3.3s used resources\n\r", CountS(used).text);
    fmtPrint("In the whole system there are possibly %-3.3s available resources\n\r", CountS(total - used).text);
    printLn();
    tableHeadLines(*this);
    resourceRows(*this, list, all);
    printLn();
    print(pressReturn);
}

void CrDspMonC::showResourceDspView(DspMonResourcesRec const* list)
{
    show(5, nullptr);
    printLn("DSP monitor Resource by DSP View:\n\r");
    for (unsigned dsp = 0; dsp < list->dspCount; ++dsp) {
        auto ofDsp = [dsp](CrDspResourceC const& resource) { return resource.getDspId() == dsp; };
        long total = 0, used = 0;
        countResources(list, ofDsp, total, used);
        fmtPrint("In DSP %u there are %-3.3s total resources (Some may not be available)\n\r", dsp, CountS(total).text);
        fmtPrint("In DSP %u there are %-3.3s used Resources\n\r", dsp, CountS(used).text);
        fmtPrint("In DSP %u there are possibly %-3.3s available resources\n\r", dsp, CountS(total - used).text);
        printLn();
        tableHeadLines(*this);
        resourceRows(*this, list, ofDsp);
        printLn();
    }
    printLn();
    print(pressReturn);
}

void CrDspMonC::showResourceTypeView(DspMonResourcesRec const* list)
{
    show(6, nullptr);
    printLn("DSP monitor Resource by Type View:\n\r");
    for (unsigned kind = 0; kind < CrDspResourceEnumC::count; ++kind) {
        auto ofKind = [kind](CrDspResourceC const& resource) { return static_cast<unsigned short>(resource.getType()) == kind; };
        long total = 0, used = 0;
        countResources(list, ofKind, total, used);
        HeapStr text = kindText(kind);
        fmtPrint("There are %ld total %s resources\n\r", total, text.cstr());
        fmtPrint("There are %ld used %s resources\n\r", used, text.cstr());
        fmtPrint("There are %ld available %s resources\n\r", total - used, text.cstr());
        printLn();
        tableHeadLines(*this);
        resourceRows(*this, list, ofKind);
        printLn();
    }
    printLn();
    print(pressReturn);
}

void CrDspMonC::showSwitchingView()
{
    show(7, nullptr);
    printLn("DSP monitor Switching View:\n\r");
    crdspmon::request(DspMonDisplayResourcesSig);
}

void CrDspMonC::showResourceMonitorMenu()
{
    show(3, nullptr);
    printLn("DSP resource monitor  menu:\n\r\n\r0 - Return to the main menu\n\r\n\r1 - Monitor DSP resources usage\n\r");
    print(yourChoice);
}

void CrDspMonC::processResourceMonitorMenu(HeapStr& line)
{
    if (line.findFirst('0') == String::noPos && line.findFirst('1') != String::noPos)
        monitorDspResource();
    else
        showMainMenu();
    crdspmon::request(DspMonUpdatesOnSig);
}

void CrDspMonC::monitorDspResource()
{
    myMenuState = 8;
    clearScreen();
    printLn();
    showResourceMonitorView();
}

void CrDspMonC::showResourceMonitorView()
{
    for (unsigned i = 0; i < myDspList.size(); ++i) {
        CrDspMonDspInfoC const& dsp = *myDspList[i];
        if (i < 2) {
            HeapStr location;
            dsp.location.toStr(location);
            printLn("====================================================");
            fmtPrintLn("Dsp %2u (%s)", i, location.cstr());
            printLn("Resource                              Active  In use");
            printLn("====================================================");
            for (unsigned kind = 0; kind < CrDspMonDspInfoC::kinds; ++kind) {
                if (dsp.active[kind] == 0) continue;
                HeapStr text = kindText(kind);
                fmtPrintLn("%-35s : %-8d%d", text.cstr(), dsp.active[kind], dsp.inUse[kind]);
            }
        }
        printLn();
    }
    printLn();
    print(pressReturn);
}

void CrDspMonC::leaveResourceMonitor(HeapStr&)
{
    crdspmon::request(DspMonUpdatesOffSig);
    showMainMenu();
}

void CrDspMonC::monitorDspSwitching()
{
    show(9, nullptr);
    printLn("DSP monitor Dsp Switching:\n\r\n\r");
    crdspmon::request(DspMonTracingOnSig);
}

void CrDspMonC::leaveCommandTrace(HeapStr&)
{
    crdspmon::request(DspMonTracingOffSig);
    showMainMenu();
}

void CrDspMonC::updateCounts(SigRec const* signal)
{
    SigRec* sig = const_cast<SigRec*>(signal);
    if (OsLibDeviceSynchFacadeC::bufSize(&sig) < sizeof(DspMonResourceUpdateRec)) return;
    auto const* counts = reinterpret_cast<DspMonResourceUpdateRec const*>(signal);
    if (counts->dspId >= myDspList.size()) return;
    CrDspMonDspInfoC& dsp = *myDspList[counts->dspId];
    std::memcpy(dsp.inUse, counts->inUse, sizeof dsp.inUse);
    std::memcpy(dsp.active, counts->active, sizeof dsp.active);
    monitorDspResource();
}

void CrDspMonC::printDtmf(SigRec const* signal)
{
    SigRec* sig = const_cast<SigRec*>(signal);
    if (OsLibDeviceSynchFacadeC::bufSize(&sig) <= offsetof(DspMonEventRec, code)) return;
    unsigned char const code = reinterpret_cast<DspMonEventRec const*>(signal)->code;
    if (signal->sigNo == DspMonDialToneSig) {
        printLn((code & 1) != 0 ? "Dial tone is active" : "Dial tone is inactive");
        return;
    }
    static char const* const digits[] = {"d ", "1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ",
                                         "8 ", "9 ", "0 ", "* ", "# ", "a ", "b ", "c "};
    print("A ");
    print(code < sizeof digits / sizeof digits[0] ? digits[code] : "X");
    printLn("DTMF tone was just received");
}

void CrDspMonC::printLine(SigRec const* signal)
{
    SigRec* sig = const_cast<SigRec*>(signal);
    unsigned const size = OsLibDeviceSynchFacadeC::bufSize(&sig);
    if (size <= offsetof(DspMonLineRec, text)) return;
    char const* text = reinterpret_cast<DspMonLineRec const*>(signal)->text;
    size_t const room = std::min<size_t>(size - offsetof(DspMonLineRec, text), DspMonLineRec::maxText);
    printLn(HeapStr(text, static_cast<unsigned short>(strnlen(text, room))));
}
