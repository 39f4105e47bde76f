#pragma once
// The system manager's service request 0x9E03 and its reply 0x9E04, 52
// bytes; the number in host order, every other field in network order.
// Bytes not named are not written.

#include "SignalT.h"

#include <cstddef>

enum SmNwkServiceReqTypeEnu : unsigned {
    SmNwkServiceReqGetPortInService = 1,
    SmNwkServiceReqGetAbsolutePortNr = 2,
    SmNwkServiceReqGetPortRef = 3,
    SmNwkServiceReqGetPortRefOfType = 4,
    SmNwkServiceReqGetVirtualPortRef = 5,
    SmNwkServiceReqGetPortInterfaceType = 6,
    SmNwkServiceReqGetNodeId = 7,
    SmNwkServiceReqGetLocalNodeId = 8,
    SmNwkServiceReqGetNodeStatus = 9,
    SmNwkServiceReqGetLocalNodeIsSatellite = 10,
    SmNwkServiceReqGetLocalNodeIsMaster = 11,
    SmNwkServiceReqGetCountry = 12,
    SmNwkServiceReqGetProduct = 13,
    SmNwkServiceReqGetMacAddress = 14,
    SmNwkServiceReqGetCircuitBoardId = 15,
    SmNwkServiceReqGetRelativePortNr = 16,
    SmNwkServiceReqGetProductForNodeId = 17,
};

// Values the system manager defines; named here are the defaults in use.
enum SmSysNodeStatusEnu : unsigned { SmSysNodeStatusUndef = 11 };
enum ArVntProductEnu : unsigned { ArVntProductUndef = 6 };
enum SmCommandEnu : unsigned {};

// Room for the reply's country name with its zero.
const unsigned smCountryNameSize = 6;

enum : unsigned {
    SmSigServiceReq = 0x9E03,
    SmSigServiceReply = 0x9E04,
};

struct SmNwkServiceReqSigS {
    unsigned sigNo;
    unsigned unused4;
    SignalT<SmNwkServiceReqTypeEnu> reqType;
    SignalT<unsigned short> node;
    SignalT<unsigned short> portReference;
    SignalT<unsigned short> absolutePortNr;
    SignalT<unsigned char> virtualPortNr;
    SignalT<unsigned char> portInterfaceType;
    SignalT<unsigned char> country;
    unsigned char unused21;
    SignalT<unsigned short> circuitBoardId;
    SignalT<unsigned char> relativePortNr;
    unsigned char unused25[3];
    SignalT<unsigned> product;
    unsigned char macAddress[6];
    unsigned char unused38[2];
    SignalT<unsigned> nodeStatus;
    SignalT<bool> answer;
    SignalT<bool> secondAnswer;
    char countryName[6];
};

static_assert(sizeof(SmNwkServiceReqSigS) == 52, "service request size");
static_assert(offsetof(SmNwkServiceReqSigS, circuitBoardId) == 22, "circuit board");
static_assert(offsetof(SmNwkServiceReqSigS, product) == 28, "product");
static_assert(offsetof(SmNwkServiceReqSigS, answer) == 44, "answer");
static_assert(offsetof(SmNwkServiceReqSigS, countryName) == 46, "country name");
