#pragma once
// Endpoint of an HDLC terminal adapter.

#include "CrAceC.h"

class CrAceHdlcC : public CrAceC {
    using CrAceC::CrAceC;
};
