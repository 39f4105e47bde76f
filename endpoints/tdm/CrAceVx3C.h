#pragma once
// Endpoint of a VX3 port: Fladix, DECT synchronisation and ZUTE.

#include "CrAceC.h"

class CrAceVx3C : public CrAceC {
};
