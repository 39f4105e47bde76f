#include "RaloCtrlWThrC.h"

#include "RaloCtrlWThrRecv.h"
#include "RaloCtrlWThrTrace.h"
#include "RaloXOsTlsC.h"
#include "ralosrtp.h"

#include <sys/socket.h>

#include <cerrno>

namespace {

void prepare(RaloPayLoadC* buffer, const RaloCtrlWThrSideS& recv, void* testData, int recvFlags)
{
    buffer->testData = testData;
    buffer->addressLength = recv.addressLength;
    buffer->recvFlags = recvFlags;
    buffer->socket = recv.socket;
    buffer->portRef = recv.portRef;
    buffer->channel = recv.channel;
    if (recv.addressLength != 0) {
        buffer->address = recv.address;
    }
}

} // namespace

void RaloCtrlWThrC::IfRecvonUdpSock(unsigned index, void* testData, int recvFlags)
{
    RaloCtrlWThrSingleInstanceS& slot = slots[index];
    if (slot.timer != nullptr) {
        RaloEnvC::TimerStart(slot.timer);
    }
    if (slot.buffer == nullptr) {
        slot.buffer = RaloPayLoadC::getPayLoadBuffer(__FILE__, __LINE__);
    }
    RaloPayLoadC* buffer = slot.buffer;
    prepare(buffer, slot.recv, testData, recvFlags);
    errno = 0;
    buffer->recvError = 0;
    const int length = recvPacket(buffer);
    if (length < 0) {
        buffer->recvError = errno;
        if (errno != ECONNRESET) {
            RALOWTHR_ERROR("failed: recv() => errno(%i)=%s", errno, RaloXOsTlsC::getErrorString(errno));
        }
    }
    if (length > 0 && srtpPass(slot, buffer->data, &buffer->length)) {
        slot.packetsReceived += 1;
        slot.bytesReceived += static_cast<std::uint32_t>(buffer->length);
        IfSendonUdpSock('s', index, slot, buffer);
        if (buffer->sentLength > 0) {
            slot.packetsSent += 1;
            slot.bytesSent += static_cast<std::uint32_t>(buffer->sentLength);
        }
    }
    if (slot.timer != nullptr) {
        RaloEnvC::TimerDelta(slot.timer);
    }
}

// Unprotects and protects as the sides' states say; false drops the packet.
bool RaloCtrlWThrC::srtpPass(RaloCtrlWThrSingleInstanceS& slot, unsigned char* data, int* length)
{
    const bool sendClosed = slot.send.socket != -1 && slot.sendState == RaloWThrStateClosed;
    if (slot.recvState == RaloWThrStateClosed || sendClosed) {
        return false;
    }
    if (slot.recvState != RaloWThrStateSrtpIn && slot.sendState != RaloWThrStateSrtpOut) {
        return true;
    }
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(srtpLibSema);
    if (slot.recvState == RaloWThrStateSrtpIn &&
        ralosrtp__unprotect(slot.inputContext, data, length) != 0) {
        return false;
    }
    return slot.sendState != RaloWThrStateSrtpOut ||
           ralosrtp__protect(slot.outputContext, data, length) == 0;
}

int RaloCtrlWThrC::IfSendonUdpSock(char kind, unsigned index, RaloCtrlWThrSingleInstanceS& slot, RaloPayLoadC* buffer)
{
    buffer->sentLength = 0;
    buffer->sendError = 0;
    if (slot.send.socket == -1) {
        return -1;
    }
    const size_t length = static_cast<size_t>(buffer->length);
    ssize_t result;
    const char* call;
    if (slot.send.addressLength != 0) {
        if (kind == 'N') {
            RALOWTHR_INFO("%28s index=0x%03X", "send NatHoleShooting", index);
        }
        call = "sendto";
        result = sendto(slot.send.socket, buffer->data, length, 0, reinterpret_cast<const sockaddr*>(&slot.send.address),
                        slot.send.addressLength);
    } else {
        call = "send";
        result = send(slot.send.socket, buffer->data, length, 0);
    }
    buffer->sentLength = static_cast<int>(result);
    if (result < 0) {
        buffer->sendError = errno;
        if (errno != ECONNRESET) {
            RALOWTHR_ERROR("failed: %s() => errno(%i)=%s", call, errno, RaloXOsTlsC::getErrorString(errno));
        }
    }
    return static_cast<int>(result);
}
