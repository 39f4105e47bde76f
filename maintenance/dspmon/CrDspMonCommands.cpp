// The command menu: DSP reset, code load, memory read and write, and the
// memory-access menu with the DPI buffers.

#include "CrDspMonC.h"

#include "CrDspInterfaceC.h"
#include "DspSignals.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "oselwrap.h"

#include <cstring>

using namespace crdspmon;

namespace {

const unsigned readSize = sizeof(DspMonRWDspRec);
const unsigned reloadSize = sizeof(DspReloadCodeRec);
// Of the code load: leave the VoIP mode as it is.
const unsigned char keepVoipMode = 255;

unsigned writeSize(unsigned words) { return offsetof(DspMonRWDspRec, words) + 2 * words; }

}  // namespace

void CrDspMonC::showCommandMenu()
{
    show(10, nullptr);
    printLn("DSP monitor command menu:\n\r\n\r0 - Return to the main menu\n\r\n\r1 - Perform a DSP reset\n\r2 - Reload new "
            "code into the DSP\n\r3 - Send a command to the DSP\n\r4 - Read from DSP memory\n\r5 - Write to DSP "
            "memory\n\r6 - Remove a DSP from service\n\r");
    print(yourChoice);
}

void CrDspMonC::processCommandMenu(HeapStr& line)
{
    static const ChoiceS choices[] = {
        {'0', &CrDspMonC::showMainMenu},        {'1', &CrDspMonC::showHwResetMenu},
        {'2', &CrDspMonC::showReloadCodeMenu},  {'3', &CrDspMonC::showSendCommandMenu},
        {'4', &CrDspMonC::showReadMemoryMenu},  {'5', &CrDspMonC::showWriteMemoryMenu},
        {'6', &CrDspMonC::showDisableDspMenu},
    };
    choose(line, choices, sizeof choices / sizeof choices[0], &CrDspMonC::showMainMenu);
}

void CrDspMonC::toCommandMenu(HeapStr&) { showCommandMenu(); }

void CrDspMonC::showSendCommandMenu()
{
    show(15, nullptr);
    printLn("DSP monitor Send Command Menu:\n\r\n\r");
    printLn("\n\r*** This feature is not implemented yet ***\n\r");
    print(yourChoice);
}

void CrDspMonC::showDisableDspMenu()
{
    show(25, nullptr);
    printLn("DSP monitor Disable DSP Menu:\n\r\n\r");
    printLn("\n\r*** This feature is not implemented yet ***\n\r");
    print(yourChoice);
}

void CrDspMonC::showHwResetMenu()
{
    show(11, "DSP monitor HW Reset Menu:\n\r\n\rPlease enter the Id for the DSP you wish to reset: ");
}

void CrDspMonC::processHwReset(HeapStr& line)
{
    unsigned char index = 0;
    if (!entered(number(line, index) && index < myDspList.size(), &CrDspMonC::showHwResetMenu)) return;
    auto* reset = static_cast<DspMonResetRec*>(OsLibDeviceSynchFacadeC::allocSigClear(dspMonResetSize, DspMonResetSig));
    reset->dspIndex = index;
    toManager(reinterpret_cast<SigRec*>(reset));
    showCommandMenu();
}

void CrDspMonC::showReloadCodeMenu()
{
    show(12, "DSP monitor Reload Code Menu:\n\r\n\rPlease enter the Id for the DSP you wish to reload the Code: ");
}

void CrDspMonC::processReloadCode1(HeapStr& line)
{
    unsigned char index = 0;
    if (!entered(number(line, index) && index != 255, &CrDspMonC::showCommandMenu)) return;
    myDspIndex = index;
    print("\n\rPlease enter the full path and name of the file which holds the code: ");
    myMenuState = 13;
}

void CrDspMonC::processReloadCode2(HeapStr& line)
{
    HeapStr path(line);
    path.trimTail();
    // The record carries the path and its zero within the largest signal.
    if (!entered(!path.isEmpty() && reloadSize + path.currLen() <= dspMonMaxSignal,
                 &CrDspMonC::showCommandMenu))
        return;
    FILE* file = __wrap_fopen(path.cstr(), "r");
    if (file == nullptr) {
        printLn("File or directory does not exist!");
        pauseBeforeScreen();
        showCommandMenu();
        return;
    }
    __wrap_fclose(file);
    auto* load = static_cast<DspReloadCodeRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(reloadSize + path.currLen(), DspReloadCodeSig));
    load->dspIndex = myDspIndex;
    load->voipMode = keepVoipMode;
    load->requestFlag = true;
    std::memcpy(load->fileName, path.cstr(), path.currLen());
    if (crDspManProc_ != 0)
        OsLibDeviceSynchFacadeC::send(&load, crDspManProc_);
    else
        OsLibDeviceSynchFacadeC::freeBuf(&load);
    SigRec* answer = await(DspMonReloadAnswerSig, reloadLimitMs);
    bool const success = answer != nullptr && OsLibDeviceSynchFacadeC::bufSize(&answer) > dspMonReloadSuccessOffset &&
                         reinterpret_cast<unsigned char const*>(answer)[dspMonReloadSuccessOffset] != 0;
    if (answer != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&answer);
    printLn(success ? "Success" : "Failed");
    printLn();
    print(pressReturn);
    myMenuState = 14;
}

void CrDspMonC::showReadMemoryMenu()
{
    show(16, "DSP monitor Read from DSP Memory Menu:\n\r\n\r------------------------------------------\n\r\n\rPlease "
             "enter the DSP Id of the DSP to read from: ");
}

void CrDspMonC::processReadMemory1(HeapStr& line)
{
    unsigned char index = 0;
    if (!entered(number(line, index) && index != 255, &CrDspMonC::showReadMemoryMenu)) return;
    myDspIndex = index;
    print("\n\rPlease enter the Start address to read from: ");
    myMenuState = 17;
}

void CrDspMonC::processReadMemory2(HeapStr& line)
{
    if (!entered(number(line, myStartAddress), &CrDspMonC::showReadMemoryMenu)) return;
    print("\n\rPlease enter the number of words to read: ");
    myMenuState = 18;
}

void CrDspMonC::processReadMemory3(HeapStr& line)
{
    if (!entered(number(line, myWordCount), &CrDspMonC::showReadMemoryMenu)) return;
    sendRead(0);
}

void CrDspMonC::sendRead(unsigned mode)
{
    auto* read = static_cast<DspMonRWDspRec*>(OsLibDeviceSynchFacadeC::allocSigClear(readSize, DspMonReadSig));
    read->dspIndex = myDspIndex;
    read->address = myStartAddress;
    read->memoryKind = mode;
    read->wordCount = myWordCount;
    toManager(reinterpret_cast<SigRec*>(read));
}

void CrDspMonC::memoryAnswer(SigRec const* signal)
{
    SigRec* sig = const_cast<SigRec*>(signal);
    unsigned const size = OsLibDeviceSynchFacadeC::bufSize(&sig);
    if (size < readSize) return;
    auto const* answer = reinterpret_cast<DspMonRWDspRec const*>(signal);
    bool const read = signal->sigNo == DspMonReadSig;
    if (answer->success != 1) {
        printLn("Failed");
    } else {
        printLn("Success");
        if (read) {
            printLn();
            // Only the words the answer carries.
            unsigned const words = std::min<unsigned>(answer->wordCount, (size - offsetof(DspMonRWDspRec, words)) / 2);
            for (unsigned i = 0; i < words; i += 8) {
                fmtPrint("0x%04x : ", answer->address + i);
                for (unsigned j = i; j < words && j < i + 8; ++j) fmtPrint("0x%04x ", answer->words[j]);
                printLn();
            }
        }
    }
    printLn();
    print(pressReturn);
    myMenuState = myReturnToMemAccess ? 80 : (read ? 19 : 24);
    myReturnToMemAccess = false;
}

void CrDspMonC::showWriteMemoryMenu()
{
    show(20, "DSP monitor Write to  DSP Memory Menu:\n\r\n\r------------------------------------------\n\r\n\rPlease "
             "enter the DSP Id of the DSP to write to: ");
}

void CrDspMonC::processWriteMemory1(HeapStr& line)
{
    unsigned char index = 0;
    if (!entered(number(line, index) && index != 255, &CrDspMonC::showWriteMemoryMenu)) return;
    myDspIndex = index;
    print("\n\rPlease enter the Start address to write to: ");
    myMenuState = 21;
}

void CrDspMonC::processWriteMemory2(HeapStr& line)
{
    if (!entered(number(line, myStartAddress), &CrDspMonC::showWriteMemoryMenu)) return;
    print("\n\rPlease enter the number of words to write: ");
    myMenuState = 22;
}

void CrDspMonC::processWriteMemory3(HeapStr& line)
{
    unsigned short count = 0;
    // The record of all words must fit the largest signal.
    if (!entered(number(line, count) && count != 0 && writeSize(count) <= dspMonMaxSignal,
                 &CrDspMonC::showWriteMemoryMenu))
        return;
    myWordCount = count;
    print("\n\rPlease enter the next word to write to the DSP: ");
    myMenuState = 23;
}

void CrDspMonC::processWriteMemory4(HeapStr& line)
{
    unsigned short word = 0;
    bool const valid = number(line, word);
    // A word that is no number drops the words entered so far.
    if (!valid) freePendingWrite();
    if (!entered(valid, &CrDspMonC::showWriteMemoryMenu)) return;
    if (myPendingWrite == nullptr) {
        myPendingWrite = static_cast<DspMonRWDspRec*>(
            OsLibDeviceSynchFacadeC::allocSigClear(writeSize(myWordCount), DspMonWriteSig));
        // Nothing is written through a record that could not be had.
        if (!entered(myPendingWrite != nullptr, &CrDspMonC::showWriteMemoryMenu)) return;
        myPendingWrite->dspIndex = myDspIndex;
        myPendingWrite->address = myStartAddress;
        myPendingWrite->wordCount = myWordCount;
        myCurrentWord = 0;
    }
    myPendingWrite->words[myCurrentWord++] = word;
    if (myCurrentWord < myPendingWrite->wordCount) {
        print("\n\rPlease enter the next word to write to the DSP: ");
        return;
    }
    toManager(reinterpret_cast<SigRec*>(myPendingWrite));
    myPendingWrite = nullptr;
}

void CrDspMonC::freePendingWrite()
{
    if (myPendingWrite != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&myPendingWrite);
    myPendingWrite = nullptr;
}

void CrDspMonC::showMemAccessMenu()
{
    show(81, "DSP memory access menu:\n\r\n\r0 - Return to the main menu\n\r\n\r1 - Show DPI Output Buffer \n\r2 - Show "
             "DPI Input Buffer \n\r3 - Read From Memory \n\r4 - Write To Memory \n\rYour choice, please: ");
}

void CrDspMonC::processMemAccess(HeapStr& line)
{
    static const ChoiceS choices[] = {
        {'1', &CrDspMonC::showMemAccess1Menu},
        {'2', &CrDspMonC::showMemAccess2Menu},
        {'3', &CrDspMonC::showReadMemoryMenu},
        {'4', &CrDspMonC::showWriteMemoryMenu},
    };
    if (line.findFirst('0') != String::noPos) {
        showMainMenu();
        return;
    }
    myReturnToMemAccess = true;
    unsigned const before = myMenuState;
    choose(line, choices, sizeof choices / sizeof choices[0], &CrDspMonC::showMainMenu);
    if (myMenuState == 0 && before != 0) myReturnToMemAccess = false;
}

void CrDspMonC::showMemAccess1Menu() { show(82, "Show Rtp Output Buffer - Please enter DSP ID: "); }

void CrDspMonC::showMemAccess2Menu() { show(83, "Show Rtp Input Buffer - Please enter DSP ID: "); }

void CrDspMonC::processMemAccess1(HeapStr& line) { readBuffer(2, line); }

void CrDspMonC::processMemAccess2(HeapStr& line) { readBuffer(1, line); }

void CrDspMonC::readBuffer(unsigned mode, HeapStr& line)
{
    unsigned char index = 0;
    if (!entered(number(line, index), &CrDspMonC::showMemAccessMenu)) return;
    myDspIndex = index;
    myStartAddress = 0;
    myWordCount = 0;
    sendRead(mode);
}

void CrDspMonC::toMemAccessMenu(HeapStr&) { showMemAccessMenu(); }
