#include "FenxAnswerC.h"

#include "FenxBytes.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <cstring>

FenxAnswerC::FenxAnswerC(unsigned sigNo, unsigned size)
    : bytes_(static_cast<unsigned char*>(OsLibDeviceSynchFacadeC::allocSigClear(size, sigNo))), size_(size)
{
}

FenxAnswerC::~FenxAnswerC()
{
    if (bytes_ != nullptr) OsLibDeviceSynchFacadeC::freeBuf(reinterpret_cast<void**>(&bytes_));
}

void FenxAnswerC::byte(unsigned offset, unsigned char value)
{
    if (bytes_ != nullptr && offset < size_) bytes_[offset] = value;
}

void FenxAnswerC::half(unsigned offset, uint16_t value)
{
    const uint16_t raw = htons(value);
    if (bytes_ != nullptr && offset + sizeof raw <= size_) memcpy(bytes_ + offset, &raw, sizeof raw);
}

void FenxAnswerC::word(unsigned offset, int32_t value)
{
    const uint32_t raw = htonl(static_cast<uint32_t>(value));
    if (bytes_ != nullptr && offset + sizeof raw <= size_) memcpy(bytes_ + offset, &raw, sizeof raw);
}

void FenxAnswerC::flagOf(unsigned offset, void const* record, unsigned from)
{
    flag(offset, fenxWord(record, from) != 0);
}

void FenxAnswerC::wordOf(unsigned offset, void const* record, unsigned from) { word(offset, fenxWord(record, from)); }

void FenxAnswerC::text(unsigned offset, unsigned fieldWidth, void const* record, unsigned from, unsigned sourceWidth)
{
    if (bytes_ != nullptr && offset + fieldWidth <= size_) {
        fenxCopyText(bytes_, offset, fieldWidth, record, from, sourceWidth);
    }
}

void FenxAnswerC::sendTo(unsigned pid)
{
    if (bytes_ != nullptr) OsLibDeviceSynchFacadeC::send(reinterpret_cast<void**>(&bytes_), pid);
}
