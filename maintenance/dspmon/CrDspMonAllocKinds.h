#pragma once
// The eleven kinds of resources the DSP monitor takes by hand: their texts,
// menu states, time slots and the DSP client calls of each step.

#include "CrDspMonC.h"

class CrDspInterfaceC;

struct CrDspMonC::KindS {
    unsigned list;  // position of the session's list
    char const* word;       // in the prompts
    char const* upperWord;  // in the result lines
    char const* countWord;  // in the count line
    unsigned allocPrompt;   // 0: allocated without a prompt
    unsigned allocResult;
    unsigned releasePrompt;
    unsigned menu;
    unsigned char newSlots;  // taken from the H8M administrator
    char const* allocPromptText;    // null: the common form
    char const* releasePromptText;  // null: the common form
    char const* successText;        // null: the common form
    bool (*alloc)(CrDspInterfaceC& dsp, CrDspResourceIdC& id);
    bool (*connect)(CrDspInterfaceC& dsp, CrDspMonitorResInfoC& record);
    bool (*update)(CrDspInterfaceC& dsp, CrDspMonitorResInfoC& record);  // null: none
    bool (*disconnect)(CrDspInterfaceC& dsp, CrDspResourceIdC& id);
    bool releaseInOne;  // the disconnect also gives the resource back
};

namespace crdspmon {
extern CrDspMonC::KindS const kinds[];
extern unsigned const kindCount;
// The kind whose prompt or result state this is; null for none.
CrDspMonC::KindS const* kindOfState(unsigned state);
CrDspMonC::KindS const& kindOfList(unsigned list);
}  // namespace crdspmon
