#pragma once
// Requests to the access-control process "maAcmProc" and its answers
// (family 0xAA). Texts are NUL-terminated; SignalT fields in network order.

#include "SignalT.h"

#include <cstddef>

enum : unsigned int {
    MaAcmSigLogout = 0xAA02,
    MaAcmSigFileAccessReq = 0xAA21,
    MaAcmSigFileAccessAns = 0xAA22,
    MaAcmSigLoginReq = 0xAA31,
    MaAcmSigLoginAns = 0xAA32,
};

enum : unsigned int { MaAcmUserSize = 65, MaAcmPasswordSize = 260 };

struct MaAcmLoginReqS {
    unsigned int sigNo;
    unsigned int unused4;
    SignalT<unsigned int> process;
    SignalT<unsigned short> node;
    char user[MaAcmUserSize];
    char password[MaAcmPasswordSize];
    unsigned char unused339;
    SignalT<unsigned short> service;
    SignalT<unsigned short> zero342;
    SignalT<unsigned short> zero344;
    unsigned char unused346[2];
    SignalT<unsigned int> remoteIpAddress;
    unsigned char unused352[4];
};

struct MaAcmLogoutS {
    unsigned int sigNo;
    unsigned int unused4;
    SignalT<unsigned int> process;
    SignalT<unsigned short> node;
    char user[MaAcmUserSize];
    unsigned char unused79;
    SignalT<unsigned short> service;
    SignalT<bool> flag;
    unsigned char unused83;
};

struct MaAcmFileAccessReqS {
    unsigned int sigNo;
    unsigned int unused4;
    SignalT<unsigned int> process;
    SignalT<unsigned short> node;
    char user[MaAcmUserSize];
    unsigned char unused79;
};

// Offsets read of the answers.
enum : unsigned int {
    MaAcmLoginAnsCodeAt = 14,
    MaAcmFileAccessAnsTextAt = 79,
    MaAcmFileAccessAnsKindAt = 272,
    MaAcmFileAccessAnsGrantedAt = 273,
};

static_assert(offsetof(MaAcmLoginReqS, user) == 14 && offsetof(MaAcmLoginReqS, password) == 79, "0xAA31 layout");
static_assert(offsetof(MaAcmLoginReqS, service) == 340 && offsetof(MaAcmLoginReqS, remoteIpAddress) == 348 &&
                  sizeof(MaAcmLoginReqS) == 356,
              "0xAA31 layout");
static_assert(offsetof(MaAcmLogoutS, service) == 80 && offsetof(MaAcmLogoutS, flag) == 82 &&
                  sizeof(MaAcmLogoutS) == 84,
              "0xAA02 layout");
static_assert(sizeof(MaAcmFileAccessReqS) == 80, "0xAA21 layout");
