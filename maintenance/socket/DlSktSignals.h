#pragma once
// Socket signals between the socket layer and the exchange's socket
// processes: family 0x49 (indications and registry), 0x4B (BSD sockets of
// "isSktEventHandlerProc"), 0x4A (device sockets of "dlPrcProc") and 0x5A
// (a session and the process owning its socket). A handle is the address of
// the layer's object in host order: the socket processes send it back
// unchanged, and it is only ever compared or looked up, never followed.
// SignalT fields are in network order; bytes not named are not written.

#include "DlTypAddressWrapper.h"
#include "DlTypSocketValues.h"
#include "SignalT.h"

#include <cstddef>
#include <cstdint>

enum : unsigned {
    DlSktSigIncomingConnection = 0x4900,
    DlSktSigDisconnect = 0x4902,
    DlSktSigSendAllowed = 0x4904,
    DlSktSigData = 0x4905,
    DlSktSigDeliveryConfirmed = 0x4906,
    DlSktSigClose = 0x4907,
    DlSktSigLocalConnectionReq = 0x4908,
    DlSktSigLocalConnectionAns = 0x4909,
    DlSktSigAddSocket = 0x490A,
    DlSktSigRemoveSocket = 0x490C,
    DlSktSigFindListener = 0x490E,
    DlSktSigFindListenerAns = 0x490F,
    DlSktSigGetSocketInformation = 0x4910,
    DlSktSigSocketInformation = 0x4911,
    DlSktSigPrintDetails = 0x4912,
    DlSktSigChangeServerState = 0x4913,
    DlSktSigChangeServerStateAns = 0x4914,
    DlSktSigDeleteInstance = 0x4918,
    DlSktSigDeferredData = 0x4919,
    DlSktSigDeferredClose = 0x491A,
    DlSktSigDisableService = 0x491B,
    DlSktSigEnableService = 0x491C,
    DlSktSigForceLocalBinding = 0x491D,
    DlSktSigPassedOn = 0xC90B,

    DlBsdSigAckData = 0x4B00,
    DlBsdSigSubscribe = 0x4B01,
    DlBsdSigListen = 0x4B02,
    DlBsdSigSubscribeAns = 0x4B03,
    DlBsdSigUnsubscribe = 0x4B04,
    DlBsdSigUnsubscribeAns = 0x4B05,
    DlBsdSigConnect = 0x4B06,
    DlBsdSigConnectAns = 0x4B07,
    DlBsdSigSendData = 0x4B08,
    DlBsdSigSendDataAns = 0x4B09,
    DlBsdSigSetOptions = 0x4B0A,
    DlBsdSigSetOptionsAns = 0x4B0B,
    DlBsdSigChangeOwner = 0x4B0C,
    DlBsdSigCloseAfterTime = 0x4B0D,
    DlBsdSigJoinGroup = 0x4B0E,
    DlBsdSigLeaveGroup = 0x4B0F,

    DlDevSigSendData = 0x4A03,
    DlDevSigSendDatagram = 0x4A05,
    DlDevSigAckData = 0x4A07,
    DlDevSigAckDatagram = 0x4A08,
    DlDevSigClose = 0x4A09,
    DlDevSigCloseAns = 0x4A0A,
    DlDevSigOpen = 0x4A0E,
    DlDevSigOpenAns = 0x4A0F,
    DlDevSigSendAns = 0x4A10,
    DlDevSigChangeOwner = 0x4A14,
    DlDevSigChangeOwnerAns = 0x4A15,
    DlDevSigCloseAfterTime = 0x4A16,

    ArSktStopReq = 0x5A02,
    ArSktOutputNotSaturated = 0x5A05,
};

// The bytes a received signal must hold to be read up to its field (the
// records' sizes are rounded up to their alignment).
#define DL_SKT_END(type, field) (offsetof(type, field) + sizeof(static_cast<type*>(nullptr)->field))

// The number and the handle at 8: 0x4906, 0x490C, 0x4918, 0x491B to 0x491D,
// 0x4B00, 0x4B04, 0x4A09 (device handle).
struct DlSktHandleSigS {
    unsigned int sigNo;
    unsigned int unused4;
    std::uint64_t handle;
};

// A 32-bit value at 16: the error of 0x4902, 0x4907 and 0x491A; options,
// owner, milliseconds or group of 0x4B0A, 0x4B0C, 0x4B0D, 0x4B0E, 0x4B0F;
// milliseconds of 0x4A16 (device handle at 8).
struct DlSktValueSigS {
    DlSktHandleSigS head;
    SignalT<unsigned int> value;
    unsigned char unused20[4];
};

struct DlSktIncomingConnectionSig {
    DlSktHandleSigS head;
    SignalT<unsigned int> localIpAddress;
    SignalT<unsigned int> remoteIpAddress;
    SignalT<unsigned short> remotePort;
    SignalT<unsigned short> localPort;
};

// 0x4904 and 0x4908: the address record at 16.
struct DlSktAddressSigS {
    DlSktHandleSigS head;
    DlTypAddressWrapper address;
};

// The first 64 bytes of a data buffer signal (0x4905, 0x4919, 0x4B08).
struct DlSktDataHeaderS {
    DlSktHandleSigS head;
    DlTypAddressWrapper address;
    SignalT<unsigned int> localIpAddress;
    SignalT<unsigned short> localPort;
    SignalT<bool> injected;
};

struct DlSktLocalConnectionAnswerS {
    unsigned int sigNo;
    unsigned int unused4;
    SignalT<bool> accepted;
    unsigned char unused9[3];
};

struct DlSktAddSocketS {
    DlSktHandleSigS head;
    SignalT<unsigned int> owner;
    SignalT<DlTypSocketRole> role;
    SignalT<DlTypSocketType> type;
    SignalT<DlTypFamily> family;
    SignalT<unsigned short> localPort;
    unsigned char unused34[6];
};

// 0x490E, and its answer 0x490F with the listener at 8 and owner at 28.
struct DlSktFindListenerS {
    DlSktHandleSigS head;
    unsigned char unused16[4];
    SignalT<DlTypFamily> family;
    SignalT<unsigned short> port;
    unsigned char unused26[2];
    SignalT<unsigned int> owner;
};

struct DlSktGetSocketInformationSigStruct {
    DlSktHandleSigS head;
    SignalT<unsigned int> requester;
    SignalT<bool> onlyWithRemote;
};

struct DlSktChangeServerStateSig {
    DlSktHandleSigS head;
    SignalT<bool> listening;
    unsigned char unused17[7];
};

// 0x4B01 subscribe and 0x4B02 listen, 48 bytes.
struct DlBsdSubscribeS {
    DlSktHandleSigS head;  // the BSD socket proxy
    unsigned int port;     // the application port's 32 bits, host order
    SignalT<unsigned int> options;
    SignalT<DlTypSocketType> type;
    SignalT<DlTypSocketRole> role;
    std::uint64_t socket;
    SignalT<unsigned int> bindIpAddress;
    unsigned char unused44[4];
};

struct DlBsdListenS {
    DlSktHandleSigS head;
    SignalT<unsigned int> options;
    SignalT<DlTypSocketType> type;
    SignalT<DlTypSocketRole> role;
    unsigned char unused28[4];
    std::uint64_t socket;
    SignalT<unsigned int> bindIpAddress;
    unsigned char unused44[4];
};

// 0x4B03: error then success; 0x4B07 and 0x4B09: success then error.
struct DlBsdSubscribeAnsS {
    unsigned int sigNo;
    unsigned int unused4;
    SignalT<DlTypError> error;
    SignalT<bool> success;
};

struct DlBsdResultS {
    unsigned int sigNo;
    unsigned int unused4;
    SignalT<bool> success;
    unsigned char unused9[3];
    SignalT<DlTypError> error;
};

struct DlBsdUnsubscribeAnsS {
    DlSktHandleSigS head;
    SignalT<bool> success;
};

struct DlBsdConnectS {
    DlSktHandleSigS head;
    unsigned int port;  // host order
    SignalT<unsigned int> ipAddress;
};

// A device address in family 0x4A: host order.
struct DlDevAddressFieldsS {
    unsigned short portRef;
    unsigned short channel;
};

// 0x4A03 (data header), 0x4A07: the device handle at 16.
struct DlDevDeviceSigS {
    unsigned int sigNo;
    unsigned int unused4;
    unsigned char unused8[8];
    std::uint64_t device;
};

struct DlDevChangeOwnerS {
    unsigned int sigNo;
    unsigned int unused4;
    SignalT<unsigned int> owner;
    unsigned char unused12[4];
    std::uint64_t device;
};

// 0x4A05 (data header), 0x4A08: the device address at 16.
struct DlDevDatagramS {
    unsigned int sigNo;
    unsigned int unused4;
    unsigned char unused8[8];
    DlDevAddressFieldsS address;
    unsigned char unused20[4];
    SignalT<unsigned int> sender;
    unsigned char unused28[4];
};

struct DlDevOpenS {
    unsigned int sigNo;
    unsigned int unused4;
    unsigned char unused8[8];
    DlDevAddressFieldsS address;
    unsigned char unused20[4];
    SignalT<bool> deliveryConfirmation;
    unsigned char unused25[7];
    std::uint64_t socket;
};

struct DlDevOpenAnsS {
    unsigned int sigNo;
    unsigned int unused4;
    SignalT<DlTypError> error;
    unsigned char unused12[4];
    std::uint64_t device;
};

struct DlDevSendAnsS {
    unsigned int sigNo;
    unsigned int unused4;
    unsigned char unused8[8];
    SignalT<DlTypError> error;
};

// 0x5A02 and 0x5A05.
struct ArSktSessionSigS {
    DlSktHandleSigS head;  // the session's server socket
    std::uint64_t listener;
    unsigned char unused24[8];
};

static_assert(sizeof(DlSktHandleSigS) == 16, "socket signal layout");
static_assert(sizeof(DlSktValueSigS) == 24, "socket signal layout");
static_assert(offsetof(DlSktIncomingConnectionSig, remotePort) == 24, "0x4900 layout");
static_assert(offsetof(DlSktIncomingConnectionSig, localPort) == 26, "0x4900 layout");
static_assert(sizeof(DlSktAddressSigS) == 32, "0x4908 layout");
static_assert(offsetof(DlSktDataHeaderS, localIpAddress) == 32, "data header layout");
static_assert(offsetof(DlSktDataHeaderS, localPort) == 36, "data header layout");
static_assert(offsetof(DlSktDataHeaderS, injected) == 38, "data header layout");
static_assert(sizeof(DlSktLocalConnectionAnswerS) == 12, "0x4909 layout");
static_assert(offsetof(DlSktAddSocketS, localPort) == 32 && sizeof(DlSktAddSocketS) == 40, "0x490A layout");
static_assert(offsetof(DlSktFindListenerS, family) == 20 && offsetof(DlSktFindListenerS, owner) == 28 &&
                  sizeof(DlSktFindListenerS) == 32,
              "0x490E layout");
static_assert(offsetof(DlSktGetSocketInformationSigStruct, onlyWithRemote) == 20, "0x4910 layout");
static_assert(sizeof(DlSktChangeServerStateSig) == 24, "0x4913 layout");
static_assert(offsetof(DlBsdSubscribeS, socket) == 32 && offsetof(DlBsdSubscribeS, bindIpAddress) == 40 &&
                  sizeof(DlBsdSubscribeS) == 48,
              "0x4B01 layout");
static_assert(offsetof(DlBsdListenS, socket) == 32 && sizeof(DlBsdListenS) == 48, "0x4B02 layout");
static_assert(offsetof(DlBsdSubscribeAnsS, success) == 12, "0x4B03 layout");
static_assert(offsetof(DlBsdResultS, error) == 12, "0x4B09 layout");
static_assert(offsetof(DlBsdUnsubscribeAnsS, success) == 16, "0x4B05 layout");
static_assert(sizeof(DlBsdConnectS) == 24, "0x4B06 layout");
static_assert(sizeof(DlDevDeviceSigS) == 24, "0x4A07 layout");
static_assert(sizeof(DlDevChangeOwnerS) == 24, "0x4A14 layout");
static_assert(offsetof(DlDevDatagramS, sender) == 24, "0x4A05 layout");
static_assert(offsetof(DlDevOpenS, deliveryConfirmation) == 24 && sizeof(DlDevOpenS) == 40, "0x4A0E layout");
static_assert(offsetof(DlDevOpenAnsS, device) == 16, "0x4A0F layout");
static_assert(offsetof(DlDevSendAnsS, error) == 16, "0x4A10 layout");
static_assert(sizeof(ArSktSessionSigS) == 32, "0x5A02 layout");
