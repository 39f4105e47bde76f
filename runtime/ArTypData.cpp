#include "ArTypData.h"

#include "ArOsHooks.h"

#include <cstddef>

static_assert(offsetof(ArTypDataStruct, timeStamp) == 64 && offsetof(ArTypDataStruct, dataLen) == 68 &&
                  offsetof(ArTypDataStruct, readOffset) == 72 && offsetof(ArTypDataStruct, data) == 76 &&
                  sizeof(ArTypDataStruct) == 76,
              "layout shared with the socket layer");

namespace {

// Fixed header, then the data area followed by 4 spare bytes.
constexpr unsigned headerSize = 80;

ArTypDataStruct* allocEmpty(unsigned capacity)
{
    ArOsHooks const& os = arLibOsHooks();
    unsigned size = os.getClosestBufSize(headerSize + capacity);
    if (size < headerSize + capacity)
        size = headerSize + capacity;
    auto* buf = static_cast<ArTypDataStruct*>(os.alloc(size));
    if (!buf)
        return nullptr;
    std::memset(static_cast<void*>(buf), 0, sizeof *buf);
    buf->timeStamp = os.getMsSinceMidnight();
    buf->maxLen = static_cast<unsigned short>(size - headerSize > 0xFFFF ? 0xFFFF : size - headerSize);
    return buf;
}

ArTypDataStruct* allocCopy(unsigned char const* bytes, unsigned short n, unsigned short capacity)
{
    ArTypDataStruct* buf = allocEmpty(capacity);
    if (buf)
        buf->setData(0, bytes, n);
    return buf;
}

}  // namespace

bool ArTypDataStruct::setData(unsigned short i, ArTypDataStruct const* src)
{
    return src && setData(i, src->getData(), src->dataLen);
}

bool ArTypDataStruct::append(ArTypDataStruct const* src)
{
    return setData(dataLen, src);
}

ArTypDataStruct* arLibDataAllocBuf(unsigned short n)
{
    return allocEmpty(n);
}

ArTypDataStruct* arLibDataAllocBuf(ArTypDataStruct const* src)
{
    return src ? allocCopy(src->getData(), src->dataLen, src->dataLen) : nullptr;
}

ArTypDataStruct* arLibDataAllocBuf(unsigned char const* data, unsigned short n, unsigned int)
{
    return allocCopy(data, n, n);
}

ArTypDataStruct* arLibDataAllocBuf(std::string const& s)
{
    if (s.size() > 0xFFFF)
        return nullptr;
    auto const n = static_cast<unsigned short>(s.size());
    return allocCopy(reinterpret_cast<unsigned char const*>(s.data()), n, n);
}

ArTypDataStruct* arLibDataAllocBuf(String const& s, unsigned short n)
{
    unsigned short const length = s.currLen();
    return allocCopy(reinterpret_cast<unsigned char const*>(s.cstr()), length, n > length ? n : length);
}

void arLibDataFreeBuf(ArTypDataStruct*& buf)
{
    if (!buf)
        return;
    void* sig = buf;
    arLibOsHooks().freeBuf(&sig);
    buf = nullptr;
}
