#pragma once
// Sends to a process of the exchange named by its table entry, on this node
// or on a peer node ("<node name>/<process name>", hunted by the kernel over
// its links). freeOnFailure: a failed send frees the buffer and clears the
// caller's pointer; a successful send always does.

#include "OsLnhProcEnu.h"

#include "ArIpAddressC.h"
#include "ArNodeIdC.h"

struct SigRec;

// A link-supervision setting, passed through as its byte.
class OsLnhSupSettingsEnuC {
public:
    constexpr explicit OsLnhSupSettingsEnuC(unsigned char value) : value_(value) {}
    operator unsigned char() const { return value_; }

private:
    unsigned char value_;
};

class OsLnhDeviceSynchFacadeC {
public:
    static bool osLnhSend(SigRec** sig, OsLnhProcEnu proc, bool freeOnFailure);
    static bool osLnhSend(SigRec** sig, ArNodeIdC const& node, OsLnhProcEnu proc, bool freeOnFailure);
    static bool osLnhSend(SigRec** sig, unsigned short node, OsLnhProcEnu proc, bool freeOnFailure);
    static bool osLnhSend(SigRec** sig, char const* nodeName, OsLnhProcEnu proc, bool freeOnFailure);
    static void osLnhBroadcast(SigRec** sig, OsLnhProcEnu proc, bool alsoLocal);
    static bool osLnhHunt(SigRec** huntSig, ArNodeIdC const& node, OsLnhProcEnu proc, unsigned* tid);
    static bool osLnhAddPeerNode(char const* name, ArNodeIdC const& node, ArIpAddressC const& ip, char const* detail);
    static bool osLnhRegisterNode(char const* name, ArNodeIdC const& node, ArIpAddressC const& ip);
    static bool osLnhNodeIsActive(ArNodeIdC const& node);
    static bool osLnhSetSupSetting(OsLnhSupSettingsEnuC const& setting, unsigned short value);
    static void osLnhSetLocalNode(...);
    static void osLnhSetLinkTestDuration(unsigned short);
    static void* getHandle();

    // The own node, 0xFFFF until the system manager has told it.
    static unsigned short ourNodeId;
};

extern "C" int osLnhDeviceSynchFacadeOsLnhSend(SigRec** sig, int proc, int freeOnFailure);
