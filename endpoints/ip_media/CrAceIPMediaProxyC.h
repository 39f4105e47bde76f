#pragma once
// Endpoint of an IP party whose stream runs through the media proxy.

#include "CrAceC.h"

class CrAceIPMediaProxyC : public CrAceC {
    using CrAceC::CrAceC;
};
