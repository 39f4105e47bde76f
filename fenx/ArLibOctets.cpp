#include "ArLibOctets.h"

#include "ArPrcWatchDogC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

const unsigned countOffset = 20;
const unsigned markOffset = 18;
const unsigned firstOctet = 42;
const unsigned trailer = 48;

unsigned room(ModCommonRec* rec)
{
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&rec);
    return size > trailer ? size - trailer : 0;
}

unsigned count(ModCommonRec const* rec)
{
    uint16_t value;
    memcpy(&value, rec->bytes + countOffset, sizeof value);
    return ntohs(value);
}

void setCount(ModCommonRec* rec, unsigned value)
{
    const uint16_t raw = htons(static_cast<uint16_t>(value));
    memcpy(rec->bytes + countOffset, &raw, sizeof raw);
}

unsigned char* octets(ModCommonRec* rec) { return rec->bytes + firstOctet; }

}  // namespace

void arLibInitStaticProc(unsigned pid, unsigned startupType)
{
    auto* sig = static_cast<ModTaskInitSignalRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(ModTaskInitSignalRec), ArSigModTaskInit));
    if (sig == nullptr) return;
    sig->startupType = static_cast<ArLibStartupTypeEnu>(startupType);
    if (OsLibDeviceSynchFacadeC::send(&sig, pid) == 0) {
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
        return;
    }
    SigRec* confirm = OsLibDeviceSynchFacadeC::receiveSig(ArSigModTaskInitConfirm);
    OsLibDeviceSynchFacadeC::freeBuf(&confirm);
}

void arLibInitSig(ModCommonRec* rec, unsigned n)
{
    memset(rec->bytes + 4, 0, firstOctet - 4);
    rec->bytes[markOffset] = 0xFF;
    rec->bytes[markOffset + 1] = 0xFF;
    const unsigned limit = room(rec);
    memset(octets(rec), 0, n < limit ? n : limit);
}

void arLibWriteNextOctet(ModCommonRec* rec, unsigned char octet)
{
    const unsigned n = count(rec);
    if (n >= room(rec)) return;
    setCount(rec, n + 1);
    octets(rec)[n + 1] = octet;
}

int arLibReadNextOctet(ModCommonRec* rec, unsigned* position, unsigned char* octet)
{
    if (*position + 1 >= count(rec) || *position >= room(rec)) return 2;
    ++*position;
    *octet = octets(rec)[*position];
    return 0;
}

unsigned char arLibReadOctet(ModCommonRec* rec, unsigned position)
{
    return position < count(rec) && position < room(rec) ? octets(rec)[position] : 0;
}

void arLibAppendString(ModCommonRec* rec, char const* text)
{
    const unsigned n = count(rec);
    const unsigned limit = room(rec);
    unsigned added = 0;
    for (; text[added] != '\0' && n + added < limit; ++added) octets(rec)[n + added] = static_cast<unsigned char>(text[added]);
    setCount(rec, n + added);
}
