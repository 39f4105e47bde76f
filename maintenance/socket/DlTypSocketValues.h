#pragma once
// Value sets that socket signals carry, and the print names of each value.

enum DlTypFamily : unsigned {
    DlTypFamilyVindral = 0,  // the exchange's device sockets
    DlTypFamilyInternet = 1,
    DlTypFamilyNone = 255,  // an address record without address
};

enum DlTypSocketType : unsigned {
    DlTypSocketTypeDgram = 0,
    DlTypSocketTypeStream = 1,
    DlTypSocketTypeRaw = 2,
};

enum DlTypSocketRole : unsigned {
    DlTypSktRoleClient = 0,
    DlTypSktRoleServer = 1,
};

// The result of a socket operation; the socket processes may answer others.
enum DlTypError : unsigned {
    DlTypErrorNone = 0,
    DlTypErrorFailed = 1,
    DlTypErrorNotAllowed = 5,
    DlTypErrorNotSupported = 9,
    DlTypErrorClosed = 10,
    DlTypErrorNoDestination = 16,
    DlTypErrorFlowControlled = 17,
    DlTypErrorNoData = 18,
};

// Socket options, a mask.
enum : unsigned {
    DlTypSocketProtocolNone = 0,
    DlTypSocketProtocolDeliveryConfirmation = 0x10000,
    DlTypSocketProtocolPriority = 0x20000,
    DlTypSocketProtocolBroadcast = 0x40000,
    DlTypSocketLocalBind = 0x80000,
    DlTypSocketNoMtuDiscovery = 0x100000,
    DlTypSocketNoMtuDefault = 0x200000,
};

char const* dlTypFamilyName(DlTypFamily family);
char const* dlTypSocketTypeName(DlTypSocketType type);
char const* dlTypSocketRoleName(DlTypSocketRole role);
