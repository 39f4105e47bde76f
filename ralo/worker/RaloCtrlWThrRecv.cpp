#include "RaloCtrlWThrRecv.h"

#include "RaloBigEndian.h"

#include "RaloEnvC.h"
#include "RaloFileC.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

RaloXOsSemaStaticC fileOpenSema(__FILE__, __LINE__, "S  fileOpenSema");

namespace {

const int kDataOffset = 27;


int receiveFrom(RaloPayLoadC* buffer)
{
    return static_cast<int>(recvfrom(buffer->socket, buffer->data, RALOPAYLOAD_MAX_RECV, buffer->recvFlags,
                                     reinterpret_cast<sockaddr*>(&buffer->address), &buffer->addressLength));
}

// The result, the sender's address and the received bytes in one record.
void buildTracedRecord(const RaloPayLoadC* buffer, int result, unsigned char record[RaloTracedRecvRecordSize])
{
    std::memset(record, 0, RaloTracedRecvRecordSize);
    int copied = result > 0 ? result : 0;
    if (copied > RaloTracedRecvRecordSize - kDataOffset) {
        copied = RaloTracedRecvRecordSize - kDataOffset;
    }
    raloPutBigEndian(record, static_cast<unsigned>(kDataOffset + copied - 1), 4);
    record[4] = '2';
    record[5] = 'R';
    raloPutBigEndian(record + 6, static_cast<unsigned>(result), 4);
    unsigned char address[sizeof(sockaddr_in)];
    std::memcpy(address, &buffer->address, sizeof(address));
    raloPutBigEndian(record + 10, buffer->address.sin_family, 2);
    std::memcpy(record + 12, address + 2, sizeof(address) - 2);
    record[26] = 0xAA;
    std::memcpy(record + kDataOffset, buffer->data, static_cast<size_t>(copied));
}

} // namespace

int wrapper_recvfrom(RaloPayLoadC* buffer)
{
    const int result = receiveFrom(buffer);
    const int receiveErrno = errno;
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(fileOpenSema);
    unsigned char record[RaloTracedRecvRecordSize];
    buildTracedRecord(buffer, result, record);
    static const char digits[] = "0123456789abcdef";
    char text[2 * RaloTracedRecvRecordSize + 1];
    for (int i = 0; i < RaloTracedRecvRecordSize; ++i) {
        text[2 * i] = digits[record[i] >> 4];
        text[2 * i + 1] = digits[record[i] & 0x0F];
    }
    text[2 * RaloTracedRecvRecordSize] = 0;
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN, "/* RALO Test */ retInt = RaloCtrlC::portData( %u, %u, \"%s\");",
                    buffer->portRef, buffer->channel, text);
    errno = receiveErrno;
    return result;
}

int recvPacket(RaloPayLoadC* buffer)
{
    int result;
    if (buffer->addressLength == 0) {
        result = static_cast<int>(recv(buffer->socket, buffer->data, RALOPAYLOAD_MAX_RECV, buffer->recvFlags));
    } else if (buffer->testData != nullptr || RaloFileC::traceRecvRtpDataOn(false)) {
        result = wrapper_recvfrom(buffer);
    } else {
        result = receiveFrom(buffer);
    }
    const int receiveErrno = errno;
    buffer->length = result;
    RaloEnvC::getTimeOfDay(&buffer->recvTime, nullptr);
    errno = receiveErrno;
    return result;
}
