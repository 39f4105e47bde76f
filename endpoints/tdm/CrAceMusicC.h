#pragma once
// Endpoint of an external music source.

#include "CrAceC.h"

class CrAceMusicC : public CrAceC {
    using CrAceC::CrAceC;
};
