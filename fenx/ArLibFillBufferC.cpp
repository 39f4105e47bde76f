#include "ArLibFillBufferC.h"

#include "ArLibGeneral.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>

ArLibFillBufferC::ArLibFillBufferC(unsigned capacity)
    : capacity_(capacity), storage_(static_cast<unsigned char*>(OsLibDeviceSynchFacadeC::alloc(capacity)))
{
    if (storage_ == nullptr) capacity_ = 0;
}

ArLibFillBufferC::~ArLibFillBufferC()
{
    if (storage_ != nullptr) OsLibDeviceSynchFacadeC::freeBuf(reinterpret_cast<void**>(&storage_));
}

void ArLibFillBufferC::clearBuffer()
{
    write_ = 0;
    read_ = 0;
    fillEnabled_ = true;
}

unsigned ArLibFillBufferC::room(unsigned wanted) const
{
    return fillEnabled_ ? ArLibGeneralC::min(wanted, capacity_ - write_) : 0;
}

unsigned ArLibFillBufferC::putData(void* data, unsigned size)
{
    const unsigned count = room(size);
    if (count > 0) memcpy(storage_ + write_, data, count);
    write_ += count;
    return count;
}

unsigned ArLibFillBufferC::putByte(unsigned char byte) { return putBytes(byte, 1); }

unsigned ArLibFillBufferC::putBytes(unsigned char byte, unsigned count)
{
    const unsigned moved = room(count);
    memset(storage_ + write_, byte, moved);
    write_ += moved;
    return moved;
}

unsigned ArLibFillBufferC::take(void* data, unsigned wanted)
{
    const unsigned count = ArLibGeneralC::min(wanted, write_ - read_);
    if (count == 0) return 0;
    fillEnabled_ = false;
    if (data != nullptr) memcpy(data, storage_ + read_, count);
    read_ += count;
    if (isEmpty()) clearBuffer();
    return count;
}

unsigned ArLibFillBufferC::getData(void* data, unsigned size) { return take(data, size); }

unsigned ArLibFillBufferC::deleteData(unsigned size) { return take(nullptr, size); }

unsigned ArLibFillBufferC::getByte(unsigned char& byte) { return take(&byte, 1); }
