#pragma once
// Login, logout and file-access requests to the access-control process
// "maAcmProc", which alone checks credentials. A request waits up to
// 4000 ms for its answer; any failure leaves the caller with a refusal.

#include "MaAcmReturnCodeC.h"
#include "MaAcmServiceC.h"

#include "ArNodeIdC.h"
#include "String.h"

class DlTypTcpipAddressC;

enum MaAcmFileAccessEnum : unsigned char {};

class MaAcmAsynchFacadeC {
public:
    static constexpr unsigned int answerLimitMs = 4000;

    MaAcmAsynchFacadeC() {}
    ~MaAcmAsynchFacadeC() {}

    static MaAcmReturnCodeC login(char const* user, char const* password, MaAcmServiceC const& service,
                                  DlTypTcpipAddressC const* remote, ArNodeIdC const& node);
    static void logout(char const* user, MaAcmServiceC const& service, ArNodeIdC const& node);
    // True when granted.
    static bool getFtpAccessParams(char const* user, ArNodeIdC const& node, String& access,
                                   MaAcmFileAccessEnum& kind);
};
