#include "HdHwioHwMessage.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "oselramlog.h"

#include <cstring>
#include <mutex>

namespace {

using Args = unsigned long long[hdHwioHwMessageArgCount];
using ArgPointers = unsigned long long* const[hdHwioHwMessageArgCount];

const long long requestResult = -1;
// Ramlog positions of the method and of arguments 1 to 6.
const int methodLogPosition = 82;
const int firstArgLogPosition = 86;
const int argLogStep = 4;

HdHwioHwMessageS* newRecord(HdHwioHwMessageServiceEnum service, unsigned long long method, bool answerWanted,
                            unsigned dataLength)
{
    // Cleared: bytes the record leaves unwritten carry nothing of an
    // earlier signal to the driver.
    auto* record = static_cast<HdHwioHwMessageS*>(
        OsLibDeviceSynchFacadeC::allocSigClear(hdHwioHwMessageSize + dataLength, hdHwioHwMessageRequestSigNo));
    if (record == nullptr) return nullptr;
    record->service = service;
    record->answerWanted = answerWanted ? 1 : 0;
    record->result = requestResult;
    record->method = method;
    return record;
}

// Sends and waits for the answer: its result and arguments. A record that
// could not be sent is freed; false then.
bool sendAndWait(unsigned tid, HdHwioHwMessageS* record, long long& result, Args& answerArgs)
{
    OsLibDeviceSynchFacadeC::send(&record, tid);
    if (record != nullptr) {
        OsLibDeviceSynchFacadeC::freeBuf(&record);
        return false;
    }
    auto* answer = reinterpret_cast<HdHwioHwMessageS*>(OsLibDeviceSynchFacadeC::receiveSig(hdHwioHwMessageAnswerSigNo));
    if (answer == nullptr) return false;
    result = answer->result;
    memcpy(answerArgs, answer->args, sizeof answerArgs);
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return true;
}

long long callWithPointers(unsigned tid, HdHwioHwMessageServiceEnum service, unsigned long long method,
                           ArgPointers& pointers, void const* data, unsigned length)
{
    HdHwioHwMessageS* record = newRecord(service, method, true, length);
    if (record == nullptr) return requestResult;
    for (unsigned i = 0; i < hdHwioHwMessageArgCount; ++i) {
        if (pointers[i] != nullptr) record->args[i] = *pointers[i];
    }
    if (length != 0) {
        record->dataLength = length;
        if (data != nullptr) memcpy(reinterpret_cast<unsigned char*>(record) + hdHwioHwMessageDataOffset, data, length);
    }
    long long result = requestResult;
    Args answerArgs = {};
    if (!sendAndWait(tid, record, result, answerArgs)) return requestResult;
    for (unsigned i = 0; i < hdHwioHwMessageArgCount; ++i) {
        if (pointers[i] != nullptr) *pointers[i] = answerArgs[i];
    }
    return result;
}

void logNegative(long long value, int position)
{
    if (value < 0) oselramlog__printf("#### ##### error in hdhwiohwmessageinterface:%i \n", position);
}

std::once_flag offsetLogged;

}  // namespace

long long hdHwioHwMessage(unsigned tid, HdHwioHwMessageServiceEnum service, long method, unsigned long long a1,
                          long a2, long a3, long a4, long a5, long a6)
{
    HdHwioHwMessageS* record = newRecord(service, static_cast<unsigned long long>(method), true, 0);
    if (record == nullptr) return requestResult;
    const long long args[hdHwioHwMessageArgCount] = {static_cast<long long>(a1), a2, a3, a4, a5, a6};
    for (unsigned i = 0; i < hdHwioHwMessageArgCount; ++i) record->args[i] = static_cast<unsigned long long>(args[i]);

    logNegative(method, methodLogPosition);
    for (unsigned i = 0; i < hdHwioHwMessageArgCount; ++i)
        logNegative(args[i], firstArgLogPosition + argLogStep * static_cast<int>(i));
    std::call_once(offsetLogged, [] {
        oselramlog__printf("##o1# offset=%lu\n", static_cast<unsigned long>(offsetof(HdHwioHwMessageS, result)));
    });

    long long result = requestResult;
    Args answerArgs = {};
    sendAndWait(tid, record, result, answerArgs);
    return result;
}

long long hdHwioHwMessage_ptr(unsigned tid, HdHwioHwMessageServiceEnum service, unsigned long long method,
                              unsigned long long* a1, unsigned long long* a2, unsigned long long* a3,
                              unsigned long long* a4, unsigned long long* a5, unsigned long long* a6)
{
    ArgPointers pointers = {a1, a2, a3, a4, a5, a6};
    return callWithPointers(tid, service, method, pointers, nullptr, 0);
}

long long hdHwioHwMessage_buffer(unsigned tid, HdHwioHwMessageServiceEnum service, long method,
                                 unsigned long long* a1, long* a2, long* a3, long* a4, long* a5, long* a6,
                                 void const* data, unsigned length)
{
    long* const signedArgs[] = {a2, a3, a4, a5, a6};
    unsigned long long values[hdHwioHwMessageArgCount - 1] = {};
    unsigned long long* widened[hdHwioHwMessageArgCount - 1] = {};
    for (unsigned i = 0; i < hdHwioHwMessageArgCount - 1; ++i) {
        if (signedArgs[i] == nullptr) continue;
        values[i] = static_cast<unsigned long long>(*signedArgs[i]);
        widened[i] = &values[i];
    }
    ArgPointers pointers = {a1, widened[0], widened[1], widened[2], widened[3], widened[4]};
    const long long result =
        callWithPointers(tid, service, static_cast<unsigned long long>(method), pointers, data, length);
    for (unsigned i = 0; i < hdHwioHwMessageArgCount - 1; ++i) {
        if (signedArgs[i] != nullptr) *signedArgs[i] = static_cast<long>(values[i]);
    }
    return result;
}

long long hdHwioHwMessage_nowait(unsigned tid, HdHwioHwMessageServiceEnum service, long method, long long a1,
                                 long a2, long a3, long a4, long a5, long a6)
{
    HdHwioHwMessageS* record = newRecord(service, static_cast<unsigned long long>(method), false, 0);
    if (record == nullptr) return requestResult;
    const long long args[hdHwioHwMessageArgCount] = {a1, a2, a3, a4, a5, a6};
    for (unsigned i = 0; i < hdHwioHwMessageArgCount; ++i) record->args[i] = static_cast<unsigned long long>(args[i]);
    const long long result = OsLibDeviceSynchFacadeC::send(&record, tid);
    OsLibDeviceSynchFacadeC::freeBuf(&record);  // only when not sent
    return result;
}
