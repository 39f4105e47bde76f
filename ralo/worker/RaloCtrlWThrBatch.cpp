#include "RaloCtrlWThrC.h"

#include "RaloCtrlWThrTrace.h"
#include "RaloFileC.h"
#include "RaloXOsTlsC.h"

#include <cerrno>
#include <cstring>

// Time measurement and the traced receive look at each packet on its own.
bool RaloCtrlWThrC::batchable(const RaloCtrlWThrSingleInstanceS& slot) const
{
    return slot.timer == nullptr && (slot.recv.addressLength == 0 || !RaloFileC::traceRecvRtpDataOn(false));
}

// What is waiting on the slot's socket, up to a batch: each datagram
// unprotected and protected as the sides say, counted, and sent on in
// arrival order.
void RaloCtrlWThrC::relayBatch(unsigned index)
{
    RaloCtrlWThrSingleInstanceS& slot = slots[index];
    // Packets are taken from any sender, so the senders' addresses are not
    // asked for.
    for (unsigned j = 0; j < RaloWThrBatchPackets; ++j) {
        batch.inData[j].iov_base = batch.data[j];
        batch.inData[j].iov_len = RALOPAYLOAD_MAX_RECV;
        msghdr& header = batch.in[j].msg_hdr;
        std::memset(&header, 0, sizeof header);
        header.msg_iov = &batch.inData[j];
        header.msg_iovlen = 1;
    }
    const int count = recvmmsg(slot.recv.socket, batch.in, RaloWThrBatchPackets, MSG_DONTWAIT, nullptr);
    if (count < 0) {
        const int error = errno;
        if (error != EAGAIN && error != EWOULDBLOCK && error != ECONNRESET) {
            RALOWTHR_ERROR("failed: recv() => errno(%i)=%s", error, RaloXOsTlsC::getErrorString(error));
        }
        return;
    }
    unsigned ready = 0;
    for (int j = 0; j < count; ++j) {
        int length = static_cast<int>(batch.in[j].msg_len);
        if (length <= 0 || !srtpPass(slot, batch.data[j], &length)) {
            continue;
        }
        slot.packetsReceived += 1;
        slot.bytesReceived += static_cast<std::uint32_t>(length);
        batch.outData[ready].iov_base = batch.data[j];
        batch.outData[ready].iov_len = static_cast<size_t>(length);
        ++ready;
    }
    if (slot.send.socket != -1) {
        sendBatch(slot, ready);
    }
}

void RaloCtrlWThrC::sendBatch(RaloCtrlWThrSingleInstanceS& slot, unsigned count)
{
    const bool withAddress = slot.send.addressLength != 0;
    for (unsigned j = 0; j < count; ++j) {
        msghdr& header = batch.out[j].msg_hdr;
        std::memset(&header, 0, sizeof header);
        header.msg_iov = &batch.outData[j];
        header.msg_iovlen = 1;
        if (withAddress) {
            header.msg_name = &slot.send.address;
            header.msg_namelen = slot.send.addressLength;
        }
    }
    unsigned done = 0;
    while (done < count) {
        const int sent = sendmmsg(slot.send.socket, batch.out + done, count - done, 0);
        if (sent > 0) {
            for (unsigned j = done; j < done + static_cast<unsigned>(sent); ++j) {
                slot.packetsSent += 1;
                slot.bytesSent += batch.out[j].msg_len;
            }
            done += static_cast<unsigned>(sent);
            continue;
        }
        // The first unsent datagram failed: traced as a single send would
        // be, and the others still go.
        const int error = errno;
        if (error != ECONNRESET) {
            RALOWTHR_ERROR("failed: %s() => errno(%i)=%s", withAddress ? "sendto" : "send", error,
                           RaloXOsTlsC::getErrorString(error));
        }
        ++done;
    }
}
