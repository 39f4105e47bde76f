// Pre-decoding on the library's thread: each answer the gateway forwards
// becomes a zero-filled record of its own with only the fields it uses, at
// the offsets of the library's answer.

#include "FenxCallBack.h"

#include "FenxBytes.h"
#include "FenxContC.h"

#include "qavdwupcom.h"

#include <cstdlib>

namespace {

const unsigned text = 100;
const unsigned fileText = 256;

const unsigned maxFirstList = 2;
const unsigned maxInterfaces = 5;
const unsigned interfaceStart = 312;
const unsigned interfaceSize = 1244;
const unsigned maxGateways = 10;
const unsigned gatewayStart = 6736;
const unsigned gatewaySize = 808;
const unsigned maxNtpServers = 4;
const unsigned maxFiles = 10;

const unsigned interfaceTextOffsets[] = {0, 108, 216, 528, 628, 728, 832, 932, 1032, 1132};
const unsigned interfaceWordOffsets[] = {100, 104, 208, 212, 524, 828, 1232};
const unsigned gatewayTextOffsets[] = {0, 100, 204, 304, 404, 508, 608, 708};

struct RecordC {
    unsigned char const* from;
    unsigned char* to;

    void word(unsigned offset) const { fenxSetWord(to, offset, fenxWord(from, offset)); }
    void words(unsigned first, unsigned count) const
    {
        for (unsigned i = 0; i < count; ++i) word(first + 4 * i);
    }
    void copyText(unsigned offset, unsigned width = text) const { fenxCopyText(to, offset, width, from, offset, width); }
    // The first count texts of a list, at most max.
    void list(unsigned countOffset, unsigned first, unsigned width, unsigned max) const
    {
        word(countOffset);
        const int32_t count = fenxWord(from, countOffset);
        for (int32_t k = 0; k < count && k < static_cast<int32_t>(max); ++k) copyText(first + width * k, width);
    }
};

void* network(RecordC const& r)
{
    r.list(104, 108, text, maxFirstList);
    r.word(308);
    const int32_t interfaces = fenxWord(r.from, 308);
    for (int32_t i = 0; i < interfaces && i < static_cast<int32_t>(maxInterfaces); ++i) {
        const unsigned entry = interfaceStart + interfaceSize * i;
        for (unsigned offset : interfaceTextOffsets) r.copyText(entry + offset);
        for (unsigned offset : interfaceWordOffsets) r.word(entry + offset);
    }
    r.copyText(6532);
    r.copyText(6632);
    if (!FenxContC::myGatewaysSupported) {
        fenxSetWord(r.to, 6732, -1);
        return r.to;
    }
    r.word(6732);
    const int32_t gateways = fenxWord(r.from, 6732);
    for (int32_t g = 0; g < gateways && g < static_cast<int32_t>(maxGateways); ++g) {
        for (unsigned offset : gatewayTextOffsets) r.copyText(gatewayStart + gatewaySize * g + offset);
    }
    return r.to;
}

void* callbackEvent(RecordC const& r)
{
    const int32_t subType = fenxWord(r.from, 4);
    if (subType < SUBTYPE_INTEGER || subType > SUBTYPE_STRING_ARRAY) return nullptr;
    r.words(0, 3);
    if (subType != SUBTYPE_STRING) r.word(12);
    return r.to;
}

// Size of the record the type gets; 0: not forwarded.
unsigned recordSize(unsigned short type)
{
    switch (type) {
    case MESSAGE_TYPE_LOGIN_LOCAL_RESPONSE: return 516;
    case MESSAGE_TYPE_NETWORK_GET_RESPONSE: return 21900;
    case MESSAGE_TYPE_MDBLOCK_RESPONSE: return 2704;
    case MESSAGE_TYPE_TIMEZONE_GET_RESPONSE: return 208;
    case MESSAGE_TYPE_NTP_SERVER_GET_RESPONSE: return 512;
    case MESSAGE_TYPE_DATETIME_GET_RESPONSE: return 128;
    case MESSAGE_TYPE_FTP_GET_RESPONSE: return 108;
    case MESSAGE_TYPE_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE: return 2928;
    case MESSAGE_TYPE_CONFIGURATION_EVENT: return 108;
    case MESSAGE_TYPE_CONFIRMATION_EVENT:
    case MESSAGE_TYPE_ERROR_EVENT: return 208;
    case MESSAGE_TYPE_CALLBACK_EVENT: return 16;
    default: return 0;
    }
}

}  // namespace

void* fenxPreDecode(unsigned short type, unsigned char const* data)
{
    const unsigned size = recordSize(type);
    if (size == 0 || data == nullptr) return nullptr;
    auto* to = static_cast<unsigned char*>(calloc(1, size));
    if (to == nullptr) return nullptr;
    const RecordC r{data, to};
    void* record = to;
    if (type != MESSAGE_TYPE_CALLBACK_EVENT) r.word(0);
    switch (type) {
    case MESSAGE_TYPE_LOGIN_LOCAL_RESPONSE: r.word(104); break;
    case MESSAGE_TYPE_NETWORK_GET_RESPONSE: record = network(r); break;
    case MESSAGE_TYPE_MDBLOCK_RESPONSE: memcpy(to + 104, data + 104, size - 104); break;
    case MESSAGE_TYPE_TIMEZONE_GET_RESPONSE:
        r.copyText(104);
        r.word(204);
        break;
    case MESSAGE_TYPE_NTP_SERVER_GET_RESPONSE:
        r.list(104, 108, text, maxNtpServers);
        r.word(508);
        break;
    case MESSAGE_TYPE_DATETIME_GET_RESPONSE: r.words(104, 6); break;
    case MESSAGE_TYPE_FTP_GET_RESPONSE:
    case MESSAGE_TYPE_CONFIGURATION_EVENT: r.word(104); break;
    case MESSAGE_TYPE_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE:
        r.list(104, 108, fileText, maxFiles);
        r.copyText(2668, fileText);
        break;
    case MESSAGE_TYPE_CONFIRMATION_EVENT:
    case MESSAGE_TYPE_ERROR_EVENT:
        r.word(104);
        r.copyText(108);
        break;
    case MESSAGE_TYPE_CALLBACK_EVENT: record = callbackEvent(r); break;
    default: break;
    }
    if (record == nullptr) free(to);
    return record;
}
