#pragma once
// The system manager's command 0xCE01 (12 bytes, the command in network
// order) and its confirmation 0xCE02 (the flag in byte 8).

#include "SignalT.h"
#include "SmNwkServiceReqSigS.h"

enum : unsigned {
    SmSigServiceCmd = 0xCE01,
    SmSigServiceCmdConfirm = 0xCE02,
};

struct SmServiceCmdSigS {
    unsigned sigNo;
    unsigned unused4;
    SignalT<SmCommandEnu> command;
};

static_assert(sizeof(SmServiceCmdSigS) == 12, "command size");
