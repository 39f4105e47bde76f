// DECT homologation switches, handsfree and DECT tuning, and the MF tone
// detector's settings.

#include "CrDspMonC.h"

#include "CrDspInterfaceC.h"

#include "OsLibDeviceSynchFacadeC.h"


namespace {

const unsigned noToggle = 4;
// The switches in the order of the menu.
unsigned char DspMonDectHomologationRec::* const switches[noToggle] = {
    &DspMonDectHomologationRec::softMute, &DspMonDectHomologationRec::artificialEcho,
    &DspMonDectHomologationRec::lineEchoCanceller, &DspMonDectHomologationRec::echoSuppression};
const char tuningHead[] = "\n\r\n\r------------------------------------------\n\r\n\rPlease enter the New value for ";

}  // namespace

void CrDspMonC::showTuning(unsigned state, char const* title, char const* what)
{
    show(state, title);
    print(tuningHead);
    print(what);
}

SigRec* CrDspMonC::sendDectHomologation(unsigned toggle, bool setParameter, unsigned short parameter)
{
    auto* request = static_cast<DspMonDectHomologationRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspMonDectHomologationRec), DspMonDectHomologationSig));
    if (toggle < noToggle) request->*switches[toggle] = 1;
    if (setParameter) {
        request->setTuningWord = 1;
        request->tuningWord = parameter;
    }
    crdspmon::toManager(reinterpret_cast<SigRec*>(request));
    SigRec* answer = crdspmon::await(DspMonDectHomologationAnswerSig, answerLimitMs);
    if (answer != nullptr && OsLibDeviceSynchFacadeC::bufSize(&answer) < sizeof(DspMonDectHomologationRec))
        OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return answer;
}

void CrDspMonC::queryDectHomologation()
{
    SigRec* answer = sendDectHomologation(noToggle, false, 0);
    if (answer == nullptr) return;
    showDectHomologationMenu(reinterpret_cast<DspMonDectHomologationRec const*>(answer));
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
}

void CrDspMonC::showDectHomologationMenu(DspMonDectHomologationRec const* state)
{
    static char const* const labels[] = {"1 - Toggle Soft Mute            ", "2 - Toggle Artificial Echo      ",
                                         "3 - Toggle Line Echo Canceller  ", "4 - Toggle Echo Suppression     "};
    show(73, "DSP monitor Dect homolgation menu:\n\r\n\r");
    print("0 - Return to the main menu\n\r\n\r");
    for (unsigned i = 0; i < noToggle; ++i) {
        print(labels[i]);
        print(state->*switches[i] != 0 ? "Default\n\r" : "Off\n\r");
    }
    printLn();
    print(yourChoice);
}

void CrDspMonC::processDectHomologation(HeapStr& line)
{
    if (line.findFirst('0') != String::noPos) {
        showMainMenu();
        return;
    }
    for (unsigned toggle = 0; toggle < noToggle; ++toggle) {
        if (line.findFirst(static_cast<char>('1' + toggle)) == String::noPos) continue;
        if (SigRec* answer = sendDectHomologation(toggle, false, 0)) {
            showDectHomologationMenu(reinterpret_cast<DspMonDectHomologationRec const*>(answer));
            OsLibDeviceSynchFacadeC::freeBuf(&answer);
        }
        return;
    }
    showMainMenu();
}

void CrDspMonC::showHandsfreeHomologationMenu()
{
    show(79, "DSP monitor Handsfree homolgation menu:\n\r\n\r0 - Return to the main menu\n\r\n\r1 - Change the first "
             "Handsfree parameter \n\r2 - Change the second Handsfree parameter \n\r3 - Change both Handsfree "
             "parameters \n\r\n\r4 - Change the DECT parameter \n\r\n\rYour choice, please: ");
}

void CrDspMonC::processHandsfreeHomologation(HeapStr& line)
{
    static const ChoiceS choices[] = {
        {'0', &CrDspMonC::showMainMenu},
        {'1', &CrDspMonC::showHandsfreeParam1Menu},
        {'2', &CrDspMonC::showHandsfreeParam2Menu},
        {'3', &CrDspMonC::showHandsfreeParam12Menu1},
        {'4', &CrDspMonC::showDectParamMenu},
    };
    choose(line, choices, sizeof choices / sizeof choices[0], &CrDspMonC::showMainMenu);
}

void CrDspMonC::showHandsfreeParam1Menu()
{
    showTuning(74, "DSP Handsfree Parameter 1 Tuning Menu:", "Parameter 1: ");
}

void CrDspMonC::showHandsfreeParam2Menu()
{
    showTuning(75, "DSP Handsfree Parameter 2 Tuning Menu:", "Parameter 2: ");
}

void CrDspMonC::showHandsfreeParam12Menu1()
{
    showTuning(76, "DSP Handsfree Parameter 1 and 2 Tuning Menu:", "Parameter 1: ");
}

void CrDspMonC::showHandsfreeParam12Menu2()
{
    showTuning(77, "DSP Handsfree Parameter 1 and 2 Tuning Menu:", "Parameter 2: ");
}

void CrDspMonC::showDectParamMenu()
{
    showTuning(78, "DSP Dect Parameter Tuning Menu:", "the Parameter: ");
}

void CrDspMonC::sendHandsfree(bool setFirst, unsigned short first, bool setSecond, unsigned short second)
{
    auto* request = static_cast<DspMonHandsfreeRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspMonHandsfreeRec), DspMonHandsfreeSig));
    if (setFirst) {
        request->setFirst = 1;
        request->first = first;
    }
    if (setSecond) {
        request->setSecond = 1;
        request->second = second;
    }
    crdspmon::toManager(reinterpret_cast<SigRec*>(request));
}

void CrDspMonC::processHandsfreeHomologation1(HeapStr& line)
{
    unsigned short value = 0;
    if (crdspmon::number(line, value)) sendHandsfree(true, value, false, 0);
    showHandsfreeHomologationMenu();
}

void CrDspMonC::processHandsfreeHomologation2(HeapStr& line)
{
    unsigned short value = 0;
    if (crdspmon::number(line, value)) sendHandsfree(false, 0, true, value);
    showHandsfreeHomologationMenu();
}

void CrDspMonC::processHandsfreeHomologation121(HeapStr& line)
{
    crdspmon::number(line, myFirstHandsfreeParam);
    showHandsfreeParam12Menu2();
}

void CrDspMonC::processHandsfreeHomologation122(HeapStr& line)
{
    unsigned short value = 0;
    if (crdspmon::number(line, value)) sendHandsfree(true, myFirstHandsfreeParam, true, value);
    showHandsfreeHomologationMenu();
}

void CrDspMonC::processDectHomologation4(HeapStr& line)
{
    unsigned short value = 0;
    if (!crdspmon::number(line, value)) return;
    SigRec* answer = sendDectHomologation(noToggle, true, value);
    if (answer == nullptr) return;
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    showHandsfreeHomologationMenu();
}

void CrDspMonC::showMFToneDetectorMenu1()
{
    show(84, "MF Tone Detector Settings\r\n-------------------------\r\nSend decision values [y/n]: ");
}

void CrDspMonC::showMFToneDetectorMenu2()
{
    myMenuState = 85;
    print("Low power signal     [y/n]: ");
}

namespace {

// "y" or "n" after trimming; false for anything else.
bool yesOrNo(HeapStr const& line, bool& value)
{
    HeapStr answer(line);
    answer.trim();
    if (answer == "y" || answer == "n") {
        value = answer == "y";
        return true;
    }
    return false;
}

}  // namespace

void CrDspMonC::processMFToneDetectorMenu1(HeapStr& line)
{
    if (!yesOrNo(line, myDecisionValues)) {
        invalidEntry();
        showMFToneDetectorMenu1();
        return;
    }
    showMFToneDetectorMenu2();
}

void CrDspMonC::processMFToneDetectorMenu2(HeapStr& line)
{
    bool lowPower = false;
    if (!yesOrNo(line, lowPower)) {
        invalidEntry();
        showMFToneDetectorMenu2();
        return;
    }
    CrDspInterfaceC::getInstance()->setMFToneDetParams(lowPower, myDecisionValues);
    pauseBeforeScreen();
    showMainMenu();
}
