#include "RaloCtrlWThrC.h"

#include "RaloCtrlWThrTrace.h"
#include "RaloFileC.h"
#include "RaloNatHolePacket.h"
#include "RaloXOsMemC.h"
#include "RaloXOsTlsC.h"
#include "ralosrtp.h"

#include <sys/socket.h>

#include <atomic>
#include <cstring>

namespace {

// Shared by the workers of the process: 0 until a start or stop record
// brings the core distribution's marker; from then on no counter reports.
std::atomic<std::uint32_t> workerShutDownMarker{0};

const char* const kIndexError = "(index >= RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD)";

void adoptShutDownMarker(std::uint32_t marker)
{
    std::uint32_t none = 0;
    if (marker != 0 && workerShutDownMarker.compare_exchange_strong(none, marker)) {
        RALOWTHR_INFO("%28s ************************************************", "shutDownActive");
    }
}

bool indexValid(std::uint32_t index)
{
    if (index < RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD) {
        return true;
    }
    RALOWTHR_ERROR("%s", kIndexError);
    return false;
}

std::uint32_t policyOfSuite(std::uint32_t suite)
{
    return suite == RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_32 ? RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_32
                                                               : RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_80;
}

bool suiteSupported(std::uint32_t suite)
{
    return suite == RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_80 || suite == RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_32;
}

bool hasTraffic(const RaloCtrlWThrSingleInstanceS& slot)
{
    return slot.packetsReceived != 0 || slot.packetsSent != 0;
}

} // namespace

int RaloCtrlWThrC::IfCtrl(RaloCtrlSockC& control)
{
    if (control.CtrlRecv() != 0) {
        return -1;
    }
    RaloCtrlCmdS* record = control.getRecord();
    switch (record->cmd) {
    case RaloCtrlCmdThr1SocketRecvStart:
        socketRecvStart(control, reinterpret_cast<RaloCtrlCmdThr1SocketRecvStartS*>(record), false);
        break;
    case RaloCtrlCmdThr1SocketRecvReStart:
        socketRecvStart(control, reinterpret_cast<RaloCtrlCmdThr1SocketRecvStartS*>(record), true);
        break;
    case RaloCtrlCmdThr1SocketRecvStop:
        socketRecvStop(control, reinterpret_cast<RaloCtrlCmdThr1SocketRecvStopS*>(record));
        break;
    case RaloCtrlCmdThr1SocketNatHoleShooting:
        natHoleShooting(reinterpret_cast<RaloCtrlCmdThr1SocketNatHoleShootingS*>(record));
        break;
    case RaloCtrlCmdThr1ShutDown:
        RALOWTHR_INFO("%28s", "ShutDown");
        return 1;
    case RaloCtrlCmdThr1SetAffinity: {
        const auto* affinity = reinterpret_cast<RaloCtrlCmdThr1SetAffinityS*>(record);
        RALOWTHR_INFO("%28s cmdAffinityMask=0x%08X cmdNoOfRecvSocketsPerThread=%i", "SetAffinity", affinity->mask,
                      static_cast<int>(affinity->receiveSockets));
        if (RaloXOsTlsC* tls = RaloXOsTlsC::getMyData()) {
            tls->setAffinity(affinity->mask, static_cast<int>(affinity->receiveSockets));
        }
        break;
    }
    case RaloCtrlCmdThr1EndPointTestData: {
        const auto* test = reinterpret_cast<RaloCtrlCmdThr1EndPointTestDataS*>(record);
        RALOWTHR_INFO("%28s ", "EndPointTestData");
        // Only a packet already waiting: the worker must not block here.
        if (indexValid(test->index)) {
            IfRecvonUdpSock(test->index, test->testData, MSG_DONTWAIT);
        }
        break;
    }
    case RaloCtrlCmdThr1CounterRequest:
        counterRequest(control, reinterpret_cast<RaloCtrlCmdThr1CounterRequestS*>(record));
        break;
    default:
        break;
    }
    return 0;
}

void RaloCtrlWThrC::socketRecvStart(RaloCtrlSockC& control, RaloCtrlCmdThr1SocketRecvStartS* record, bool restart)
{
    char sockets[64];
    RecvSendSocketToString(sockets, sizeof(sockets), record->recv.socket, record->send.socket);
    RALOWTHR_INFO("%28s index=0x%03X Ids: core=0x%08X udp=0x%08X %s", restart ? "SocketRecvReStart" : "SocketRecvStart",
                  record->index, record->recv.coreSockUseId, record->endPointId, sockets);
    adoptShutDownMarker(record->shutDownMarker);
    if (indexValid(record->index)) {
        const unsigned index = record->index;
        RaloCtrlWThrSingleInstanceS& slot = slots[index];
        if (!restart && slot.timer == nullptr && RaloFileC::traceTimeMeasurementOn(false)) {
            RaloEnvC::TimerInit(&slot.timer);
        }
        slot.endPointId = record->endPointId;
        slot.recv = record->recv;
        slot.send = record->send;
        watchedStale = true;
        keySide("recv", slot.recv, slot.inputContext, &slot.recvState, RaloWThrStateSrtpIn, restart, index);
        keySide("send", slot.send, slot.outputContext, &slot.sendState, RaloWThrStateSrtpOut, restart, index);
    }
    answer(control, &record->head, RaloCtrlCmdThr2SocketRecvStart);
}

// A side with a socket takes its cipher: a supported suite keys the
// context, no crypto text means plain RTP, and a crypto text that gave no
// usable suite or key closes the side.
void RaloCtrlWThrC::keySide(const char* direction, RaloCtrlWThrSideS& side, void* context, char* state,
                            char secureState, bool restart, unsigned index)
{
    if (side.socket == -1) {
        return;
    }
    const RaloCtrlIpOpenOneWayDataCipher& cipher = side.cipher;
    const char* const step = restart ? "restart" : "  start";
    if (!suiteSupported(cipher.RtpCipher)) {
        if (cipher.SecureStringLen == 0 && cipher.RtpCipher == RaloCtrlRTPCIPHER_NO_SECURITY) {
            if (restart) {
                *state = RaloWThrStatePlain;
            }
            return;
        }
        RALOWTHR_ERROR("failed: RtpCipher=%u SecureStringLen=%u (%s %c) => packets dropped", cipher.RtpCipher,
                       cipher.SecureStringLen, step, secureState);
        *state = RaloWThrStateClosed;
        return;
    }
    RALOWTHR_INFO("%28s index=0x%03X portRef%2u channel=%2u secure %s", "SocketRecvStart", index, side.portRef,
                  side.channel, direction);
    int result;
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(srtpLibSema);
        result = ralosrtp__setData(context, policyOfSuite(cipher.RtpCipher), cipher.MasterKeyLength, cipher.MasterKey,
                                   cipher.SaltLength, cipher.Salt);
    }
    if (result == 0) {
        *state = secureState;
        return;
    }
    RALOWTHR_ERROR("failed: ralosrtp__setData(%s %c) => ralosrtpRet=%i", step, secureState, result);
    *state = RaloWThrStateClosed;
}

void RaloCtrlWThrC::socketRecvStop(RaloCtrlSockC& control, RaloCtrlCmdThr1SocketRecvStopS* record)
{
    RALOWTHR_INFO("%28s index=0x%03X Ids: core=0x%08X udp=0x%08X", "SocketRecvStop", record->index,
                  record->coreSockUseId, record->udpId);
    adoptShutDownMarker(record->shutDownMarker);
    if (indexValid(record->index)) {
        exitInstance(record->index);
        initInstance(record->index, 1);
    }
    answer(control, &record->head, RaloCtrlCmdThr2SocketRecvStop);
}

void RaloCtrlWThrC::answer(RaloCtrlSockC& control, RaloCtrlCmdS* record, std::uint32_t code)
{
    record->cmd = code;
    reinterpret_cast<std::uint32_t*>(record)[2] = 0;
    const int result = control.CtrlSend(record);
    if (result != 0) {
        RALOWTHR_ERROR("failed: sptr->CtrlSend(cmdPtr) => ret=%i", result);
    }
}

void RaloCtrlWThrC::natHoleShooting(const RaloCtrlCmdThr1SocketNatHoleShootingS* record)
{
    if (!indexValid(record->index)) {
        return;
    }
    RaloCtrlWThrSingleInstanceS& slot = slots[record->index];
    if (slot.buffer == nullptr) {
        slot.buffer = RaloPayLoadC::getPayLoadBuffer(__FILE__, __LINE__);
    }
    slot.buffer->length = raloNatHolePacket(record->mode, record->heartBeat, slot.buffer->data);
    if (slot.send.socket != -1) {
        IfSendonUdpSock('N', record->index, slot, slot.buffer);
    }
}

void RaloCtrlWThrC::counterRequest(RaloCtrlSockC& control, const RaloCtrlCmdThr1CounterRequestS* record)
{
    if (RaloXOsTlsC* tls = RaloXOsTlsC::getMyData()) {
        tls->setPacketRecvSend(record->period, record->received, record->sent);
    }
    if (workerShutDownMarker.load() != 0) {
        return;
    }
    bool traffic = false;
    for (const RaloCtrlWThrSingleInstanceS& slot : slots) {
        traffic = traffic || hasTraffic(slot);
    }
    if (!traffic) {
        return;
    }
    auto* counters = static_cast<RaloCtrlCmdThr3CounterDataS*>(
        RaloXOsMemC::FileLineQueue(__FILE__, __LINE__, sizeof(RaloCtrlCmdThr3CounterDataS) * RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD,
                                   RaloXOsMemC::kindQueue));
    for (unsigned i = 0; i < RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD; ++i) {
        RaloCtrlWThrSingleInstanceS& slot = slots[i];
        RaloCtrlCmdThr3CounterDataS& entry = counters[i];
        entry.valid = RaloCtrlCounterNoTraffic;
        if (!hasTraffic(slot)) {
            continue;
        }
        entry = RaloCtrlCmdThr3CounterDataS{0, i, slot.recv.coreSockUseId, slot.endPointId, slot.recv.socket,
                                            slot.packetsReceived, slot.bytesReceived, i, slot.send.coreSockUseId,
                                            0, slot.send.socket, slot.packetsSent, slot.bytesSent};
        slot.packetsReceived = 0;
        slot.bytesReceived = 0;
        slot.packetsSent = 0;
        slot.bytesSent = 0;
    }
    RaloCtrlCmdThr3CounterReportS report = {};
    report.head = {sizeof(report), RaloCtrlCmdThr3CounterData};
    report.heartBeat = record->heartBeat;
    report.counters = counters;
    const int result = control.CtrlSend(&report.head);
    if (result != 0) {
        RALOWTHR_ERROR("failed: sptr->CtrlSend(&cmd) => ret=%i", result);
        // Nobody else will release the block.
        void* block = counters;
        RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &block);
    }
}
