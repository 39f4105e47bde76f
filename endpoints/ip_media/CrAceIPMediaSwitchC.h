#pragma once
// DSP-based endpoint of an RTP port.

#include "CrAceC.h"

class CrAceIPMediaSwitchC : public CrAceC {
    using CrAceC::CrAceC;
};
