#include "CrAcmC.h"

#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <cstdio>

std::string cracm__format(char const* text, int value)
{
    char out[160];
    snprintf(out, sizeof out, text, value);
    return out;
}

bool CrAcmC::connect(CrConErrorC&, unsigned char) { return false; }

bool CrAcmC::removeParty(CrConErrorC&, unsigned char) { return false; }

bool CrAcmC::startMuteConnection(unsigned char, unsigned) { return false; }

bool CrAcmC::stopMuteConnection(unsigned char, unsigned) { return false; }

CrAceC* CrAcmC::getAcePointer(CrConConnIntrusionPartyEnum) { return nullptr; }

void CrAcmC::trace(TraceKindEnum kind) const
{
    if (tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendAceRecord(SwitchMonAceEnu(kind), id(), 0, 0, 0, 0, 0, 0, 0, 0);
}

void CrAcmC::trace(TraceKindEnum kind, CrConTimeSlotC const& first, CrConTimeSlotC const& second) const
{
    if (tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(kind), id(), first, second);
}

void CrAcmC::note(std::string const& text) const
{
    if (tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendAcmError(id(), HeapStr(text.c_str()));
}

bool CrAcmC::fail(CrConErrorC& result, std::string const& text, CrConErrorC::SwitchingError error,
                  unsigned connId) const
{
    note(text);
    result.setError(error);
    result.setConnId(connId);
    return false;
}
