// An answer or event of the platform daemon: its bytes in a record of at
// least the type's size, as the client library hands it to the call-back,
// pre-decoded as fenx does on the library's thread.
#include "FenxCallBack.h"
#include "FenxContC.h"
#include "qavdwupcom.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct TypeS {
    unsigned short type;
    unsigned size;
};

const TypeS types[] = {
    {MESSAGE_TYPE_LOGIN_LOCAL_RESPONSE, DWUPCOM_LOGIN_LOCAL_RESPONSE_SIZE},
    {MESSAGE_TYPE_NETWORK_GET_RESPONSE, DWUPCOM_NETWORK_GET_RESPONSE_SIZE},
    {MESSAGE_TYPE_MDBLOCK_RESPONSE, DWUPCOM_MDBLOCK_RESPONSE_SIZE},
    {MESSAGE_TYPE_TIMEZONE_GET_RESPONSE, DWUPCOM_TIMEZONE_GET_RESPONSE_SIZE},
    {MESSAGE_TYPE_NTP_SERVER_GET_RESPONSE, DWUPCOM_NTP_SERVER_GET_RESPONSE_SIZE},
    {MESSAGE_TYPE_DATETIME_GET_RESPONSE, DWUPCOM_DATETIME_GET_RESPONSE_SIZE},
    {MESSAGE_TYPE_FTP_GET_RESPONSE, DWUPCOM_FTP_GET_RESPONSE_SIZE},
    {MESSAGE_TYPE_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE, DWUPCOM_CERTIFICATE_GET_ACTIVE_FILES_RESPONSE_SIZE},
    {MESSAGE_TYPE_CONFIGURATION_EVENT, DWUPCOM_CONFIGURATION_EVENT_SIZE},
    {MESSAGE_TYPE_CONFIRMATION_EVENT, DWUPCOM_CONFIRMATION_EVENT_SIZE},
    {MESSAGE_TYPE_ERROR_EVENT, DWUPCOM_ERROR_EVENT_SIZE},
    {MESSAGE_TYPE_CALLBACK_EVENT, DWUPCOM_CALLBACK_EVENT_SIZE},
    {MESSAGE_TYPE_SENSOR_GET_RESPONSE, DWUPCOM_HEADER_SIZE},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    TypeS const& type = types[input.ConsumeIntegralInRange<size_t>(0, sizeof types / sizeof types[0] - 1)];
    FenxContC::myGatewaysSupported = input.ConsumeBool();
    std::vector<uint8_t> const bytes = input.ConsumeRemainingBytes<uint8_t>();
    // As the library delivers it: zero-filled up to the type's size.
    std::vector<uint8_t> record(std::max<size_t>(type.size, bytes.size()), 0);
    if (!bytes.empty()) std::memcpy(record.data(), bytes.data(), bytes.size());
    // Allocated as the call-back allocates its items.
    auto* item = static_cast<CallbackS*>(std::malloc(sizeof(CallbackS)));
    if (item == nullptr) return 0;
    item->type = type.type;
    item->record = fenxPreDecode(type.type, record.data());
    fenxReleaseCallBackItem(item);
    return 0;
}
