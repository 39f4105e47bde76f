// Answers of the manager, polled from its reply queue by the call-back
// thread.

#include "RaloCtrlC.h"

#include "RaloCtrlMainC.h"
#include "RaloEnvC.h"

#include <unistd.h>

namespace {

const useconds_t pollUs = 40000;
const unsigned noManagerSleepS = 1;

// The answer handed out; the caller copies it before the next call.
thread_local RaloCtrlCmdBufS answer;

std::uint32_t word(const RaloCtrlCmdBufS& record, unsigned offset) {
    std::uint32_t value = 0;
    __builtin_memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof value);
    return value;
}

const char* answerTrace(std::uint32_t code) {
    switch (code) {
        case RaloCtrlCmdMan2EndPointAlloc: return "#### recvCmds: RaloCtrlCmdMan2EndPointAlloc  0x%08X";
        case RaloCtrlCmdMan2EndPointFree: return "#### recvCmds: RaloCtrlCmdMan2EndPointFree  0x%08X";
        case RaloCtrlCmdMan2IpOpenOneWay: return "#### recvCmds: RaloCtrlCmdMan2IpOpenOneWay  0x%08X";
        case RaloCtrlCmdMan2IpCloseOneWay: return "#### recvCmds: RaloCtrlCmdMan2IpCloseOneWay  0x%08X";
        case RaloCtrlCmdMan2ConnectEndPoints: return "#### recvCmds: RaloCtrlCmdMan2ConnectEndPoints  0x%08X";
        case RaloCtrlCmdMan2EndPointTestData: return "#### recvCmds: RaloCtrlCmdMan2EndPointTestData  0x%08X";
        default: return nullptr;
    }
}

}  // namespace

const RaloCtrlCmdS* RaloCtrlC::recvCmds(unsigned* requester, unsigned* length) {
    if (RaloCtrlManagerCtrl == nullptr) {
        sleep(noManagerSleepS);
        return nullptr;
    }
    if (length == nullptr) return nullptr;
    const bool once = *length == pollOnce;
    for (;;) {
        usleep(pollUs);
        RaloCtrlCmdS* into = &answer.head;
        if (RaloCtrlManagerCtrl->RecvCmd(&into) == 0) break;
        if (once) return nullptr;
        traceOutput();
    }
    const std::uint32_t code = answer.head.cmd;
    unsigned who = 0;
    unsigned size = answer.head.len;
    switch (code) {
        case RaloCtrlCmdMan2ShutDown:
            size = 0;
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "#### recvCmds: RaloCtrlCmdMan2ShutDown  0x%08X", who);
            break;
        case RaloCtrlCmdMan2QueueState:
            who = word(answer, 8);
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "#### recvCmds: RaloCtrlCmdMan2QueueState  0x%08X", who);
            break;
        case RaloCtrlCmdMan2ConfigTosByte:
        case RaloCtrlCmdMan2HeartBeat:
            who = word(answer, 12);
            break;
        default:
            if (const char* const text = answerTrace(code)) {
                who = word(answer, 12);
                RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, text, who);
                break;
            }
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "#### recvCmds: <default> !!!");
            return nullptr;
    }
    if (requester) *requester = who;
    *length = size;
    return &answer.head;
}
