#include "RaloCtrlC.h"

#include "RaloCtrlMainC.h"
#include "RaloEnvC.h"
#include "RaloFileC.h"
#include "RaloXOsConC.h"
#include "runSettings.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

RaloCtrlMainC* RaloCtrlManagerCtrl = nullptr;

namespace {

const char* yesNo(bool value) { return value ? "true" : "false"; }

const unsigned pauseSeconds = 1;

template <typename Record>
Record makeRecord(RaloCtrlCmdE code) {
    Record record;
    std::memset(&record, 0, sizeof record);
    record.head.len = sizeof record;
    record.head.cmd = code;
    return record;
}

// Sends a record to the manager, delivering pending trace lines after.
template <typename Record>
int sendToManager(Record& record) {
    RaloCtrlCmdS* head = &record.head;
    const int result = RaloCtrlManagerCtrl->SendCmd(&head);
    RaloCtrlC::waitForReady(static_cast<RaloCtrlCmdE>(record.head.cmd + 1));
    return result;
}

}  // namespace

void RaloCtrlC_atExitRalo() { RaloEnvC::atExit(); }

bool RaloCtrlC::Start(const char* swDir, const char* iniDir) {
    std::atexit(RaloCtrlC_atExitRalo);
    const std::string sw = runsettings__productPath(swDir);
    const std::string ini = runsettings__productPath(iniDir);
    RaloFileC::init(sw.c_str(), ini.c_str());
    // Before the start: the queue-state command of the start opens the
    // console, which needs the thread start function.
    RaloXOsConC::init(RaloEnvC::createThread);
    RaloEnvC::Start();
    return true;
}

int RaloCtrlC::TestStart() {
    if (RaloCtrlManagerCtrl == nullptr) return 0;
    auto record = makeRecord<RaloCtrlCmdBufS>(RaloCtrlCmdMan1TestStart);
    record.head.len = RaloCtrlCmdMinLen;
    return sendToManager(record);
}

int RaloCtrlC::OpenQueue() {
    if (RaloCtrlManagerCtrl == nullptr) return 290;
    auto record = makeRecord<RaloCtrlCmdMan1QueueStateS>(RaloCtrlCmdMan1QueueState);
    record.secondQueue = RaloCtrlManagerCtrl->getSecondQueue();
    record.replyQueue = RaloCtrlManagerCtrl->getReplyQueue();
    return sendToManager(record);
}

int RaloCtrlC::ShutDown() {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN, "/* RALO Test */ retInt = RaloCtrlC::ShutDown( );");
    if (RaloCtrlManagerCtrl == nullptr) return 314;
    auto record = makeRecord<RaloCtrlCmdBufS>(RaloCtrlCmdMan1ShutDown);
    record.head.len = RaloCtrlCmdMinLen;
    return sendToManager(record);
}

int RaloCtrlC::ConfigTosByte(unsigned requester, unsigned char tos) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN, "/* RALO Test */ retInt = RaloCtrlC::ConfigTosByte( 0x%08X, 0x%02X);",
                    requester, tos);
    if (RaloCtrlManagerCtrl == nullptr) return 377;
    auto record = makeRecord<RaloCtrlCmdMan1ConfigTosByteS>(RaloCtrlCmdMan1ConfigTosByte);
    record.requester = requester;
    record.tos = tos;
    return sendToManager(record);
}

int RaloCtrlC::HeartBeat(unsigned requester, unsigned count) {
    RaloEnvC::traceHeartBeat(count);
    if (RaloCtrlManagerCtrl == nullptr) return 409;
    auto record = makeRecord<RaloCtrlCmdMan1HeartBeatS>(RaloCtrlCmdMan1HeartBeat);
    record.requester = requester;
    record.count = count;
    return sendToManager(record);
}

int RaloCtrlC::HeartBeats(unsigned first, unsigned last) { return HeartBeats(first, last, false); }

int RaloCtrlC::HeartBeats(unsigned first, unsigned last, bool pause) {
    for (unsigned count = first; count < last; ++count) {
        if (HeartBeat(0, count) != 0) return 341;
        if (pause) sleep(pauseSeconds);
    }
    return 0;
}

namespace {

int endPointCommand(RaloCtrlCmdE code, unsigned requester, unsigned portRef, unsigned channel) {
    auto record = makeRecord<RaloCtrlCmdMan1EndPointS>(code);
    record.requester = requester;
    record.portRef = portRef;
    record.channel = channel;
    return sendToManager(record);
}

}  // namespace

int RaloCtrlC::AllocateEndPoint(unsigned requester, unsigned portRef, unsigned channel) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN, "/* RALO Test */ retInt = RaloCtrlC::AllocateEndPoint( 0x%08X, %u, %u);",
                    requester, portRef, channel);
    if (RaloCtrlManagerCtrl == nullptr) return 446;
    return endPointCommand(RaloCtrlCmdMan1EndPointAlloc, requester, portRef, channel);
}

int RaloCtrlC::FreeEndPoint(unsigned requester, unsigned portRef, unsigned channel) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN, "/* RALO Test */ retInt = RaloCtrlC::FreeEndPoint( 0x%08X, %u, %u);",
                    requester, portRef, channel);
    if (RaloCtrlManagerCtrl == nullptr) return 483;
    return endPointCommand(RaloCtrlCmdMan1EndPointFree, requester, portRef, channel);
}

int RaloCtrlC::IpCloseOneWay(unsigned requester, bool send, unsigned portRef, unsigned channel) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN, "/* RALO Test */ retInt = RaloCtrlC::IpCloseOneWay( 0x%08X, %s, %u, %u );",
                    requester, yesNo(send), portRef, channel);
    if (RaloCtrlManagerCtrl == nullptr) return 733;
    auto record = makeRecord<RaloCtrlCmdMan1IpCloseOneWayS>(RaloCtrlCmdMan1IpCloseOneWay);
    record.requester = requester;
    record.portRef = portRef;
    record.channel = channel;
    record.direction = send ? 1 : 0;
    return sendToManager(record);
}

int RaloCtrlC::ConnectEndPoints(unsigned requester, bool connect, bool twoWay, unsigned dstPortRef, unsigned dstChannel,
                                unsigned srcPortRef, unsigned srcChannel) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN,
                    "/* RALO Test */ retInt = RaloCtrlC::ConnectEndPoints( 0x%08X, %s, %s, %u, %u, %u, %u);", requester,
                    yesNo(connect), yesNo(twoWay), dstPortRef, dstChannel, srcPortRef, srcChannel);
    if (RaloCtrlManagerCtrl == nullptr) return 789;
    auto record = makeRecord<RaloCtrlCmdMan1ConnectEndPointsS>(RaloCtrlCmdMan1ConnectEndPoints);
    record.requester = requester;
    record.dstPortRef = dstPortRef;
    record.dstChannel = dstChannel;
    record.connect = connect ? 1 : 0;
    record.twoWay = twoWay ? 1 : 0;
    record.srcPortRef = srcPortRef;
    record.srcChannel = srcChannel;
    return sendToManager(record);
}

int RaloCtrlC::ListObjs(unsigned type) {
    if (RaloCtrlManagerCtrl == nullptr) return 0;
    auto record = makeRecord<RaloCtrlCmdMan1ListObjsS>(RaloCtrlCmdMan1ListObjs);
    record.type = type;
    sendToManager(record);
    return 0;
}

void RaloCtrlC::waitForReady(RaloCtrlCmdE) { traceOutput(); }
