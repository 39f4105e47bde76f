#include "ArTypDataHeap.h"

#include <cstdlib>

static_assert(sizeof(ArTypDataHeapStruct) == 24, "three counts before the data");

namespace {

// The counts, then the data area followed by 8 spare bytes.
constexpr unsigned long heapHeaderSize = 32;

ArTypDataHeapStruct* heapAllocCopy(unsigned char const* bytes, unsigned long n)
{
    ArTypDataHeapStruct* buf = arLibDataAllocHeapBuf(n);
    if (buf)
        buf->setData(0, bytes, n);
    return buf;
}

}  // namespace

bool ArTypDataHeapStruct::setData(unsigned long i, ArTypDataHeapStruct const* src)
{
    return src && setData(i, src->getData(), src->dataLen);
}

bool ArTypDataHeapStruct::append(ArTypDataHeapStruct const* src)
{
    return setData(dataLen, src);
}

ArTypDataHeapStruct* arLibDataAllocHeapBuf(unsigned long n)
{
    if (n > ~0UL - heapHeaderSize)
        return nullptr;
    auto* buf = static_cast<ArTypDataHeapStruct*>(std::malloc(heapHeaderSize + n));
    if (!buf)
        return nullptr;
    buf->dataLen = 0;
    buf->maxLen = n;
    buf->readOffset = 0;
    return buf;
}

ArTypDataHeapStruct* arLibDataAllocHeapBuf(ArTypDataStruct const* src)
{
    return src ? heapAllocCopy(src->getData(), src->dataLen) : nullptr;
}

ArTypDataHeapStruct* arLibDataAllocHeapBuf(ArTypDataHeapStruct const* src)
{
    return src ? heapAllocCopy(src->getData(), src->dataLen) : nullptr;
}

ArTypDataHeapStruct* arLibDataAllocHeapBuf(unsigned char const* data, unsigned long n)
{
    return heapAllocCopy(data, n);
}

void arLibDataFreeBuf(ArTypDataHeapStruct*& buf)
{
    std::free(buf);
    buf = nullptr;
}
