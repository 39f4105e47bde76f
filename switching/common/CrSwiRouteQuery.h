#pragma once
// The route query to the exchange's route manager and its answer, shared by
// the connection managers and the switch manager (each with its own limit).

#include "SignalT.h"

#include <cstddef>

enum CrSwiRouteSigEnu : unsigned {
    GetRouteReqSig = 0x3103,
    GetRouteRespSig = 0x3104,
};

// 0x3103, 16 bytes.
struct GetRouteReqRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> routeId;
    unsigned char unused10[2];
    SignalT<unsigned> connId;
};
static_assert(sizeof(GetRouteReqRec) == 16, "route query");

const unsigned routeCryptoTextSize = 140;

// One side of a route from its channel on; the port reference precedes it.
struct GetRouteSideS {
    SignalT<unsigned> channel;
    SignalT<unsigned> ipAddress;
    SignalT<unsigned short> udpPort;
    unsigned char unused10[2];
    SignalT<unsigned> value;
    char cryptoText[routeCryptoTextSize];
};
static_assert(sizeof(GetRouteSideS) == 156, "route side");

// 0x3104, at least 404 bytes.
struct GetRouteRespRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> routeId;
    unsigned char unused10[2];
    SignalT<unsigned> status;
    SignalT<unsigned> routeType;
    SignalT<unsigned> codec;
    SignalT<unsigned> frameLength;
    unsigned char auxiliary[32];
    unsigned char t38Parameters[24];
    SignalT<bool> fopToneDetection;
    unsigned char unused85;
    SignalT<unsigned short> srcPortRef;
    GetRouteSideS src;
    SignalT<unsigned short> destPortRef;
    unsigned char unused246[2];
    GetRouteSideS dest;
};
static_assert(offsetof(GetRouteRespRec, src) == 88 && offsetof(GetRouteRespRec, destPortRef) == 244 &&
                  offsetof(GetRouteRespRec, dest) == 248 && sizeof(GetRouteRespRec) == 404,
              "route answer");

// Sends the query for the route to the route manager of this node and waits
// up to limitMs for its answer. Only a 0x3104 of full size with the asked
// route id counts: any other is a late answer to an earlier query, freed with
// a ramlog line while the wait goes on. Null when none came; the caller
// frees the answer.
GetRouteRespRec* crswi__askRoute(unsigned short routeId, unsigned connId, unsigned limitMs);

// A route's crypto text into a field of the same size, cut so that it
// always ends in a NUL.
void crswi__copyRouteText(char (&field)[routeCryptoTextSize], char const (&text)[routeCryptoTextSize]);
