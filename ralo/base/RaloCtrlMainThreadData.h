#pragma once
// What a new thread of the proxy gets from its creator: the creator builds
// the start data on its stack, the thread copies what it needs and clears
// the handshake word, after which the creator may return.

#include <atomic>

struct RaloCtrlMainThreadFuncData;
struct RaloCtrlMainStartThreadFuncData;

// RaloEnvC::createThread and anything standing in for it.
using RaloCtrlThreadStartFunc = int (*)(RaloCtrlMainStartThreadFuncData* start);
// The body the new thread runs.
using RaloCtrlThreadBodyFunc = int (*)(std::atomic<int>* handshake, RaloCtrlMainThreadFuncData* data);

constexpr int RaloCtrlHandshakeWaiting = static_cast<int>(0xAAAAAAAAu);
// Set by the thread start function when the thread could not be created.
constexpr int RaloCtrlHandshakeFailed = -1;

struct RaloCtrlMainThreadFuncData {
    char name[24];
    int threadNo;
    RaloCtrlThreadStartFunc startFunc;
    int kind;
    int sockets[2];
    int tid;  // kernel thread id, written by the new thread
};

struct RaloCtrlMainStartThreadFuncData {
    const char* namePtr;
    RaloCtrlThreadBodyFunc thread_func;
    RaloCtrlMainThreadFuncData data;
    std::atomic<int> handshake;
};
