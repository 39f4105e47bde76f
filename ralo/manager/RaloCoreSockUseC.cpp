#include "RaloCoreC.h"

#include "RaloCtrlWManC.h"
#include "RaloEnvC.h"
#include "RaloFileC.h"

#include <cstring>

namespace {

const std::uint32_t released = 0xDEADBABEu;
// A shot every 19 seconds while only receiving.
const int natPeriodShot = 20;

}  // namespace

RaloCoreSockUseC::RaloCoreSockUseC(RaloCoreThreadDataC* ownerOf, unsigned indexOf)
    : portRef(0), channel(0), owner(ownerOf), index(indexOf), freeFlag(1), state(RALOCORESOCKUSESTATE_IDLE),
      silentSeconds(0), natPeriod(0), received{}, sent{}, outgoing{}, receivedSum(0), sentSum(0) {
    setNewFL(__FILE__, __LINE__, "RaloCoreSockUseC");
}

void RaloCoreSockUseC::take(std::uint32_t port, std::uint32_t chan) {
    freeFlag = 0;
    portRef = port;
    channel = chan;
}

int RaloCoreSockUseC::send(RaloCtrlCmdS* record) {
    RaloCtrlMainC* worker = owner->getWorker();
    if (worker == nullptr) return -1;
    return worker->SendCmd(&record);
}

void RaloCoreSockUseC::useSocketRecvStart(RaloCtrlCmdThr1SocketRecvStartS* record) {
    record->shutDownMarker = RaloCoreC::getShutDownMarker();
    record->index = index;
    record->recv.coreSockUseId = getObjId();
    record->recv.portRef = portRef;
    record->recv.channel = channel;
    if (send(&record->head) != 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "Can't send RaloCtrlCmdThr1SocketRecvStart");
        return;
    }
    RaloCtrlWManC::startSent();
    state = RALOCORESOCKUSESTATE_RECV;
    silentSeconds = 0;
    natPeriod = 0;
}

void RaloCoreSockUseC::useSocketRecvStop(unsigned udpObjectId) {
    RaloCtrlCmdThr1SocketRecvStopS record{{sizeof record, RaloCtrlCmdThr1SocketRecvStop}, 0, RaloCoreC::getShutDownMarker(),
                                          index, getObjId(), udpObjectId};
    if (send(&record.head) != 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "Can't send RaloCtrlCmdThr1SocketRecvStop");
        return;
    }
    state = RALOCORESOCKUSESTATE_RECVSTOPWAIT;
    RaloCtrlWManC::incWaitForThreadAnswer();
}

bool RaloCoreSockUseC::useSocketRecvEnds(unsigned udpObjectId) {
    useSocketRecvStop(udpObjectId);
    if (state == RALOCORESOCKUSESTATE_RECVSTOPWAIT) {
        state = RALOCORESOCKUSESTATE_RECVENDWAIT;
        return true;
    }
    // The stop reached no worker, so no answer will ever free the unit or
    // let its socket go: both happen now. A worker that cannot be written to
    // has ended and reads the socket no more.
    state = RALOCORESOCKUSESTATE_RECVENDWAIT;
    useSocketRecvStopped();
    return false;
}

void RaloCoreSockUseC::useSocketRecvStopped() {
    switch (state) {
        case RALOCORESOCKUSESTATE_RECVENDWAIT:
            state = RALOCORESOCKUSESTATE_FREE;
            freeFlag = 1;
            portRef = released;
            channel = released;
            break;
        case RALOCORESOCKUSESTATE_RECVSTOPWAIT:
            state = RALOCORESOCKUSESTATE_IDLE;
            break;
        default:
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "(this->state != RALOCORESOCKUSESTATE_RECVSTOPWAIT)");
            break;
    }
}

void RaloCoreSockUseC::sendNatHoleShootingCmd(unsigned counter) {
    const int mode = RaloFileC::readIniFileWithNatHoleOpener();
    if (mode == 0) return;
    RaloCtrlCmdThr1SocketNatHoleShootingS record{{sizeof record, RaloCtrlCmdThr1SocketNatHoleShooting}, 0,
                                                 static_cast<std::uint32_t>(mode), counter, index, getObjId()};
    if (send(&record.head) != 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "Can't send RaloCtrlCmdThr1SocketNatHoleShooting");
    }
}

void RaloCoreSockUseC::sendEndPointTestDataCmd(void* data) {
    RaloCtrlCmdThr1EndPointTestDataS record{{sizeof record, RaloCtrlCmdThr1EndPointTestData}, 0, index, data};
    if (send(&record.head) != 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "Can't send RaloCtrlCmdThr1EndPointTestData");
    }
}

void RaloCoreSockUseC::useSocketCounterReset(unsigned counter) {
    const unsigned i = counter % RaloCoreRingSeconds;
    receivedSum -= received[i];
    sentSum -= sent[i];
    owner->addCounts(-static_cast<std::int64_t>(received[i]), -static_cast<std::int64_t>(sent[i]));
    received[i] = 0;
    sent[i] = 0;
    outgoing[i] = 0;
    if (state != RALOCORESOCKUSESTATE_RECV) return;
    const unsigned p = (i + RaloCoreRingSeconds - 1) % RaloCoreRingSeconds;
    if (outgoing[p] != 0) natPeriod = 0;
    if (natPeriod != 0 && ++natPeriod >= natPeriodShot) {
        sendNatHoleShootingCmd(counter);
        natPeriod = 1;
    }
    silentSeconds = (received[p] == 0 && outgoing[p] == 0) ? silentSeconds + 1 : 0;
    if (silentSeconds > 1) {
        sendNatHoleShootingCmd(counter);
        natPeriod = 1;
    }
}

void RaloCoreSockUseC::setTimingRecvSend(unsigned counter, const RaloCtrlCmdThr3CounterDataS& entry) {
    const unsigned i = counter % RaloCoreRingSeconds;
    owner->addCounts(static_cast<std::int64_t>(entry.packetsReceived) - received[i],
                     static_cast<std::int64_t>(entry.packetsSent) - sent[i]);
    receivedSum += entry.packetsReceived - received[i];
    sentSum += entry.packetsSent - sent[i];
    received[i] = entry.packetsReceived;
    sent[i] = entry.packetsSent;
}

void RaloCoreSockUseC::setCounterSend(unsigned counter, const RaloCtrlCmdThr3CounterDataS& entry) {
    outgoing[counter % RaloCoreRingSeconds] = entry.packetsSent;
}
