#pragma once
// What the switch manager's connection and port requests share: their
// trace texts and records (only while tracing), the lookup of a request's
// switch object and the route ids.

#include "CrSwiMgrC.h"

#include "SwitchMonRecords.h"

#include <cstdint>

extern const CrSwiMgrC::PortS crswi__noPort;

// The texts of a connection request whose entry or manager is missing.
struct CrSwiMgrC::LookupTextsS {
    char const* noEntry;
    // The missing entry is error 1 (else the record keeps what it had).
    bool noEntryIsError;
    // Null: no text for a missing manager.
    char const* noManager;
};

class String;
// Where a text goes at the switch monitor: the switch manager's errors unless
// another is named.
using CrSwiTextSinkF = void (*)(String const&);

void crswi__mgrText(char const* format, ...) __attribute__((format(printf, 1, 2)));
void crswi__mgrNote(char const* format, ...) __attribute__((format(printf, 1, 2)));
// A text whose format takes the port reference, followed by the channel in
// three digits or as it is.
void crswi__portText(char const* format, unsigned portRef, unsigned channel, bool threeDigits = true,
                     CrSwiTextSinkF send = nullptr);
void crswi__portText(char const* format, CrSwiMgrC::PortS const& port, bool threeDigits = true,
                     CrSwiTextSinkF send = nullptr);
void crswi__mgrRecord(SwitchMonSwiMgrEnu kind, std::uint32_t id, CrSwiMgrC::PortS const& a,
                      CrSwiMgrC::PortS const& b = crswi__noPort, unsigned short route1 = 0,
                      unsigned short route2 = 0, unsigned second = 0);
// Missing: error 5 and the text with the port reference, then the channel.
bool crswi__findObject(CrConErrorC& result, CrSwiMgrC::PortS const& port, CrSwiSwiObjC*& object,
                       char const* missing);
// Both routes still there after the offers: error 37.
bool crswi__twoRoutesLeft(CrConErrorC& result, unsigned short route1, unsigned short route2, std::uint32_t id);
inline unsigned short crswi__routeOf(unsigned short route1, unsigned short route2)
{
    return route1 != 0 ? route1 : route2;
}
// The requester's id and the ports given into the result; false.
bool crswi__failed(CrConErrorC& result, std::uint32_t clientId, CrSwiMgrC::PortS const* port1 = nullptr,
                   CrSwiMgrC::PortS const* port2 = nullptr);
inline void* crswi__asPointer(std::uint32_t id) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)); }
