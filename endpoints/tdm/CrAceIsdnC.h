#pragma once
// Endpoint of an ISDN, IP interface or primary-rate port channel.

#include "CrAceC.h"

class CrAceIsdnC : public CrAceC {
};
