#pragma once
// The hardware remote call: one record (0xDE00, answered by 0xDE01) that
// calls a method of a driver object in the hardware driver processes. All
// fields are in host order; driver objects are opaque 64-bit handles.

#include <cstddef>

enum HdHwioHwMessageServiceEnum : unsigned {
    HdHwioServicePort = 0,
    HdHwioServiceModule = 1,
    HdHwioServiceSwitchingDevice = 3,
    HdHwioServiceDspDevice = 4,
};

enum : unsigned {
    hdHwioHwMessageRequestSigNo = 0xDE00,
    hdHwioHwMessageAnswerSigNo = 0xDE01,
    hdHwioHwMessageArgCount = 6,
    hdHwioHwMessageSize = 88,
    // The driver reads the appended data of the buffer form from here.
    hdHwioHwMessageDataOffset = 84,
};

struct HdHwioHwMessageS {
    unsigned sigNo;
    unsigned spare0;
    unsigned service;
    unsigned char answerWanted;
    unsigned char spare1[3];
    long long result;
    unsigned long long method;
    unsigned long long args[hdHwioHwMessageArgCount];
    unsigned dataLength;
    unsigned char data[4];
};
static_assert(sizeof(HdHwioHwMessageS) == hdHwioHwMessageSize, "the driver's record size");
static_assert(offsetof(HdHwioHwMessageS, result) == 16, "the driver's record layout");
static_assert(offsetof(HdHwioHwMessageS, args) == 32, "the driver's record layout");
static_assert(offsetof(HdHwioHwMessageS, data) == hdHwioHwMessageDataOffset, "the driver's record layout");

// Waits without limit for the answer and answers its result; each negative
// method or argument is written to the ramlog.
long long hdHwioHwMessage(unsigned tid, HdHwioHwMessageServiceEnum service, long method, unsigned long long a1,
                          long a2, long a3, long a4, long a5, long a6);

// In-out arguments: a given pointer's value goes out and the answer's comes
// back into it; a null pointer leaves its argument empty.
long long hdHwioHwMessage_ptr(unsigned tid, HdHwioHwMessageServiceEnum service, unsigned long long method,
                              unsigned long long* a1, unsigned long long* a2, unsigned long long* a3,
                              unsigned long long* a4, unsigned long long* a5, unsigned long long* a6);

// As the pointer form, with length bytes of data appended (not copied when
// data is null).
long long hdHwioHwMessage_buffer(unsigned tid, HdHwioHwMessageServiceEnum service, long method,
                                 unsigned long long* a1, long* a2, long* a3, long* a4, long* a5, long* a6,
                                 void const* data, unsigned length);

// No answer wanted: answers the send's result.
long long hdHwioHwMessage_nowait(unsigned tid, HdHwioHwMessageServiceEnum service, long method, long long a1,
                                 long a2, long a3, long a4, long a5, long a6);
