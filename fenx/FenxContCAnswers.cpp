// Who waits for which answer, the answers built from the daemon's records,
// the three caches and the change notifications.

#include "FenxContC.h"

#include "FenxAnswerC.h"
#include "FenxBytes.h"
#include "FenxSignals.h"

#include "OsLibDeviceSynchFacadeC.h"

#include "qavdwupcom.h"

#include <arpa/inet.h>
#include <cstring>
#include <iterator>

namespace {

const unsigned identityWidth = 34;
const unsigned calibrationTexts = 9;
const unsigned ntpServerChars = 64;

const unsigned ntpCacheSize = 512;
const unsigned timezoneCacheSize = 208;
const unsigned networkCacheSize = 21900;

const unsigned firstListMax = 2;
const unsigned interfacesMax = 5;
const unsigned gatewaysMax = 10;
const unsigned filesMax = 10;

struct FieldMapS {
    unsigned to;
    unsigned from;
};
// Interface entry of 0xDF08 (1028 bytes) from the daemon's (1244 bytes).
const FieldMapS interfaceTexts[] = {{0, 0},      {103, 108},  {212, 216},  {314, 528},  {415, 628},
                                    {516, 728},  {618, 832},  {719, 932},  {820, 1032}, {921, 1132}};
const FieldMapS interfaceFlags[] = {{101, 100}, {102, 104}, {204, 208}, {313, 524}, {617, 828}};
const FieldMapS interfaceWords[] = {{208, 212}, {1024, 1232}};
// Gateway entry of 0xDF08 (810 bytes) from the daemon's (808 bytes).
const FieldMapS gatewayTexts[] = {{0, 0},     {101, 100}, {203, 204}, {304, 304},
                                  {405, 404}, {507, 508}, {608, 608}, {709, 708}};

// Entries below the count and below the bound.
unsigned entries(int32_t count, unsigned bound)
{
    return count <= 0 ? 0 : static_cast<unsigned>(count) < bound ? static_cast<unsigned>(count) : bound;
}

unsigned cacheSize(int item)
{
    switch (item) {
    case FenxContC::ItemNtp: return ntpCacheSize;
    case FenxContC::ItemTimezone: return timezoneCacheSize;
    case FenxContC::ItemNetwork: return networkCacheSize;
    default: return 0;
    }
}

void replyWithIdentity(unsigned sigNo, void const* record, unsigned from, unsigned pid)
{
    FenxAnswerC answer(sigNo, FenxSizeIdentity);
    answer.flag(8, true);
    answer.text(9, identityWidth, record, from);
    answer.sendTo(pid);
}

void replyWithCalibration(void const* record, unsigned pid)
{
    FenxAnswerC answer(FenxSigMdBlockCalibGetResponse, FenxSizeCalibration);
    answer.flag(8, true);
    for (unsigned k = 0; k < calibrationTexts; ++k) answer.text(9 + 101 * k, 101, record, 1804 + 100 * k);
    answer.sendTo(pid);
}

void replyWithDateTime(void const* record, unsigned pid)
{
    FenxAnswerC answer(FenxSigDateTimeGetResponse, FenxSizeDateTime);
    answer.flag(8, true);
    answer.half(10, static_cast<uint16_t>(fenxWord(record, 112)));
    answer.byte(12, static_cast<unsigned char>(fenxWord(record, 108)));
    answer.byte(13, static_cast<unsigned char>(fenxWord(record, 104)));
    answer.byte(14, static_cast<unsigned char>(fenxWord(record, 116)));
    answer.byte(15, static_cast<unsigned char>(fenxWord(record, 120)));
    answer.byte(16, static_cast<unsigned char>(fenxWord(record, 124)));
    answer.sendTo(pid);
}

void replyWithCertificates(void const* record, unsigned pid)
{
    FenxAnswerC answer(FenxSigCertificateGetResponse, FenxSizeCertificates);
    answer.flag(8, true);
    answer.wordOf(12, record, 104);
    const unsigned files = entries(fenxWord(record, 104), filesMax);
    for (unsigned k = 0; k < files; ++k) answer.text(16 + 257 * k, 257, record, 108 + 256 * k, 256);
    answer.text(2586, 257, record, 2668, 256);
    answer.sendTo(pid);
}

void replyWithFtp(void const* record, unsigned pid)
{
    FenxAnswerC answer(FenxSigSecurityFtpGetResponse, FenxSizeFtp);
    answer.flag(8, true);
    answer.flag(9, FenxContC::myFtpDeactivationSupported);
    answer.flagOf(10, record, 104);
    answer.sendTo(pid);
}

}  // namespace

void FenxContC::initRequestItemContainer()
{
    static const std::pair<int, int> table[] = {
        {RequestMdBlock, ItemEid},         {RequestMdBlock, ItemDectId},       {RequestMdBlock, ItemMdBlockCalib},
        {RequestNtp, ItemNtp},             {RequestTimezone, ItemTimezone},    {RequestNetwork, ItemNetwork},
        {RequestDateTime, ItemDateTime},   {RequestCertificates, ItemCertificates},
        {RequestSecurityFtp, ItemSecurityFtp},
    };
    for (auto const& entry : table) requestItems_.insert(entry);
}

bool FenxContC::storeRequesterAndItem(unsigned pid, int item)
{
    if (pid == 0 || item == 0) return false;
    // Entries whose answer never comes must not pile up for ever.
    if (requesters_.count(item) >= maxWaitingPerItem) {
        auto oldest = requesters_.find(item);
        fenxLog("[FENX] storeRequesterAndItem: item %d has %u waiting, dropped the oldest (0x%08x)", item,
                maxWaitingPerItem, oldest->second);
        requesters_.erase(oldest);
    }
    requesters_.insert({item, pid});
    for (auto const& entry : requestItems_) {
        if (entry.second == item) return true;
    }
    return false;
}

void FenxContC::removeRequesterAndItem(unsigned pid, int item)
{
    if (pid == 0 || item == 0) return;
    auto range = requesters_.equal_range(item);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == pid) {
            requesters_.erase(it);
            return;
        }
    }
}

void FenxContC::dropAllRequesters() { requesters_.clear(); }

void FenxContC::answerWaiting(FenxRequestEnum request, void const* record)
{
    if (record == nullptr) return;
    const int cached = request == RequestNtp ? ItemNtp
                       : request == RequestTimezone ? ItemTimezone
                       : request == RequestNetwork ? ItemNetwork
                                                    : 0;
    if (cached != 0) updateFenxCache(cached, record);
    auto items = requestItems_.equal_range(request);
    for (auto item = items.first; item != items.second; ++item) {
        auto waiting = requesters_.equal_range(item->second);
        for (auto it = waiting.first; it != waiting.second;) {
            auto next = std::next(it);
            sendAnswer(item->second, record, it->second);
            requesters_.erase(it);
            it = next;
        }
    }
}

void FenxContC::sendAnswer(int item, void const* record, unsigned pid) const
{
    switch (item) {
    case ItemEid: replyWithIdentity(FenxSigEidGetResponse, record, 304, pid); break;
    case ItemDectId: replyWithIdentity(FenxSigDectIdGetResponse, record, 204, pid); break;
    case ItemMdBlockCalib: replyWithCalibration(record, pid); break;
    case ItemNtp: replyWithNtpData(record, pid); break;
    case ItemTimezone: replyWithTimezoneData(record, pid); break;
    case ItemNetwork: replyWithNetworkData(record, pid); break;
    case ItemDateTime: replyWithDateTime(record, pid); break;
    case ItemCertificates: replyWithCertificates(record, pid); break;
    case ItemSecurityFtp: replyWithFtp(record, pid); break;
    default: break;
    }
}

void FenxContC::replyWithNetworkData(void const* record, unsigned pid) const
{
    if (isOwn(pid)) return;
    FenxAnswerC answer(FenxSigNetworkGetResponse, FenxSizeNetwork);
    answer.flag(8, true);
    answer.wordOf(12, record, 104);
    const unsigned texts = entries(fenxWord(record, 104), firstListMax);
    for (unsigned k = 0; k < texts; ++k) answer.text(16 + 101 * k, 101, record, 108 + 100 * k);
    answer.wordOf(220, record, 308);
    const unsigned interfaces = entries(fenxWord(record, 308), interfacesMax);
    for (unsigned i = 0; i < interfaces; ++i) {
        const unsigned to = 224 + 1028 * i;
        const unsigned from = 312 + 1244 * i;
        for (auto const& field : interfaceTexts) answer.text(to + field.to, 101, record, from + field.from);
        for (auto const& field : interfaceFlags) answer.flagOf(to + field.to, record, from + field.from);
        for (auto const& field : interfaceWords) answer.wordOf(to + field.to, record, from + field.from);
    }
    answer.text(5364, 101, record, 6532);
    answer.text(5465, 101, record, 6632);
    answer.wordOf(5568, record, 6732);
    const unsigned gateways = entries(fenxWord(record, 6732), gatewaysMax);
    for (unsigned g = 0; g < gateways; ++g) {
        for (auto const& field : gatewayTexts) {
            answer.text(5572 + 810 * g + field.to, 101, record, 6736 + 808 * g + field.from);
        }
    }
    answer.sendTo(pid);
}

void FenxContC::replyWithNtpData(void const* record, unsigned pid) const
{
    if (isOwn(pid)) return;
    FenxAnswerC answer(FenxSigNtpGetResponse, FenxSizeNtp);
    answer.flag(8, true);
    answer.flagOf(9, record, 508);
    answer.text(10, ntpServerChars + 1, record, 108);
    answer.byte(74, 0);
    answer.sendTo(pid);
}

void FenxContC::replyWithTimezoneData(void const* record, unsigned pid) const
{
    if (isOwn(pid)) return;
    FenxAnswerC answer(FenxSigTimezoneGetResponse, FenxSizeTimezone);
    answer.flagOf(8, record, 204);
    answer.text(9, 101, record, 104);
    answer.sendTo(pid);
}

void FenxContC::updateFenxCache(int item, void const* record)
{
    CacheS* cache = item == ItemNtp ? &ntpCache_ : item == ItemTimezone ? &timezoneCache_ : item == ItemNetwork ? &networkCache_ : nullptr;
    if (cache == nullptr || record == nullptr) return;
    const unsigned size = cacheSize(item);
    std::unique_ptr<char[]> copy(new char[size]);
    memcpy(copy.get(), record, size);
    cache->copy = std::move(copy);
    cache->valid = true;
}

void FenxContC::handleTeSuInterfaceTimeout(int item)
{
    switch (item) {
    case FenxConfigAll:
        ntpCache_.valid = false;
        timezoneCache_.valid = false;
        networkCache_.valid = false;
        break;
    case 1:
    case 2:
    case 3: networkCache_.valid = false; break;
    case FenxConfigNtp: ntpCache_.valid = false; break;
    case FenxConfigTimezone: timezoneCache_.valid = false; break;
    default: break;
    }
}

void FenxContC::requery(int item, int (*request)())
{
    if (storeRequesterAndItem(OsLibDeviceSynchFacadeC::getCurrentPid(), item)) request();
}

void FenxContC::handleAndDecodeConfigurationEvent(CallbackS* event)
{
    switch (fenxWord(event->record, 104)) {
    case 1:
    case 2:
    case 3:
        networkCache_.valid = false;
        requery(ItemNetwork, dwupcom_network_get_request);
        sendConfigChangedNotificationToRegisteredClients(FenxConfigNetwork);
        break;
    case 4:
        ntpCache_.valid = false;
        requery(ItemNtp, dwupcom_ntp_server_get_request);
        sendConfigChangedNotificationToRegisteredClients(FenxConfigNtp);
        break;
    case 5: sendConfigChangedNotificationToRegisteredClients(FenxConfigDateTime); break;
    case 6:
        timezoneCache_.valid = false;
        requery(ItemTimezone, dwupcom_timezone_get_request);
        sendConfigChangedNotificationToRegisteredClients(FenxConfigTimezone);
        break;
    default: break;
    }
}

bool FenxContC::attach(int item, unsigned pid)
{
    if (pid == 0) pid = OsLibDeviceSynchFacadeC::getCurrentPid();
    auto range = observers_.equal_range(item);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == pid) return false;
    }
    observers_.insert({item, pid});
    return true;
}

void FenxContC::detach(int item, unsigned pid)
{
    if (pid == 0) pid = OsLibDeviceSynchFacadeC::getCurrentPid();
    auto range = observers_.equal_range(item);
    for (auto it = range.first; it != range.second;) {
        it = it->second == pid ? observers_.erase(it) : std::next(it);
    }
}

void FenxContC::sendConfigChangedNotificationToRegisteredClients(int item)
{
    if (observers_.empty()) return;
    void* sig = OsLibDeviceSynchFacadeC::allocSigClear(FenxSizeConfigChanged, FenxSigConfigChanged);
    if (sig == nullptr) return;
    const uint32_t raw = htonl(static_cast<uint32_t>(item));
    memcpy(static_cast<char*>(sig) + 8, &raw, sizeof raw);
    auto range = observers_.equal_range(item);
    for (auto it = range.first; it != range.second; ++it) {
        void* copy = OsLibDeviceSynchFacadeC::allocCopy(&sig);
        if (copy != nullptr && OsLibDeviceSynchFacadeC::send(&copy, it->second) == 0) {
            OsLibDeviceSynchFacadeC::freeBuf(&copy);
        }
    }
    OsLibDeviceSynchFacadeC::freeBuf(&sig);
}
