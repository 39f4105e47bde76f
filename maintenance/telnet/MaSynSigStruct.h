#pragma once
// Signal 0x9000 of the master-time measurement, 68 bytes: it travels
// between the "maSynProc" processes of a satellite and of the master, each
// stamping it with its own clock. SignalT fields are in network order.

#include "SignalT.h"

#include <cstddef>

enum : unsigned int { MaSynSig = 0x9000 };

// +1: the master's clock is ahead of the local one; -1: behind.
enum MaSynSignEnum : int { MaSynSignNone = 0, MaSynSignAdvance = 1, MaSynSignBehind = -1 };

struct MaSynSigStruct {
    static constexpr unsigned int stamps = 7;

    unsigned int sigNo;
    unsigned int unused4;
    SignalT<unsigned short> node;
    unsigned char unused10[2];
    SignalT<unsigned int> process;
    SignalT<int> step;
    SignalT<unsigned char> pass;
    unsigned char unused21[3];
    SignalT<unsigned int> t[stamps];
    SignalT<unsigned int> offset;
    SignalT<int> sign;
    SignalT<bool> inaccurate;
    unsigned char unused61[3];
    SignalT<unsigned int> standardError;
};

static_assert(offsetof(MaSynSigStruct, process) == 12 && offsetof(MaSynSigStruct, pass) == 20, "0x9000 layout");
static_assert(offsetof(MaSynSigStruct, t) == 24 && offsetof(MaSynSigStruct, offset) == 52, "0x9000 layout");
static_assert(offsetof(MaSynSigStruct, inaccurate) == 60 && sizeof(MaSynSigStruct) == 68, "0x9000 layout");
