#include "SmFacadeRequest.h"

#include "HeapStr.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <cstring>

bool smfacade__send(unsigned sigNo, unsigned size, SmFillFn const& fill, OsLnhProcEnu entry)
{
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(size, sigNo));
    if (sig == nullptr) return false;
    if (fill) fill(reinterpret_cast<unsigned char*>(sig));
    return OsLnhDeviceSynchFacadeC::osLnhSend(&sig, entry, true);
}

SmReplyC::SmReplyC(unsigned replyNo, unsigned limitMs)
    : sig_(OsLibDeviceSynchFacadeC::receiveSigTmo(limitMs, replyNo))
{
    if (sig_ != nullptr) size_ = OsLibDeviceSynchFacadeC::bufSize(&sig_);
}

SmReplyC::~SmReplyC()
{
    if (sig_ != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&sig_);
}

void SmReplyC::copy(unsigned offset, void* out, unsigned n) const
{
    if (holds(offset, n))
        memcpy(out, reinterpret_cast<unsigned char const*>(sig_) + offset, n);
    else
        memset(out, 0, n);
}

unsigned char SmReplyC::byte(unsigned offset) const
{
    unsigned char value;
    copy(offset, &value, 1);
    return value;
}

unsigned short SmReplyC::net16(unsigned offset) const
{
    unsigned short value;
    copy(offset, &value, 2);
    return ntohs(value);
}

unsigned SmReplyC::net32(unsigned offset) const
{
    unsigned value;
    copy(offset, &value, 4);
    return ntohl(value);
}

unsigned SmReplyC::host32(unsigned offset) const
{
    unsigned value;
    copy(offset, &value, 4);
    return value;
}

float SmReplyC::hostFloat(unsigned offset) const
{
    float value;
    copy(offset, &value, 4);
    return value;
}

bool SmReplyC::text(unsigned offset, unsigned width, HeapStr& out) const
{
    if (!holds(offset, 0)) return false;
    if (width > size_ - offset) width = size_ - offset;
    char const* start = reinterpret_cast<char const*>(sig_) + offset;
    return out.set(start, static_cast<unsigned short>(strnlen(start, width)));
}
