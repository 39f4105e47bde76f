#pragma once
// The data area of ArTypDataStruct in plain heap memory, with 64-bit counts.

#include "ArTypData.h"

struct ArTypDataHeapStruct : ArTypDataOpsT<ArTypDataHeapStruct, unsigned long> {
    unsigned long dataLen;
    unsigned long maxLen;
    unsigned long readOffset;
    unsigned char data[];  // capacity bytes and 8 spare

    using ArTypDataOpsT::append;
    using ArTypDataOpsT::setData;
    bool setData(unsigned long i, ArTypDataHeapStruct const* src);
    bool append(ArTypDataHeapStruct const* src);
};

// Each answers null when the heap cannot give the block.
ArTypDataHeapStruct* arLibDataAllocHeapBuf(unsigned long n);
ArTypDataHeapStruct* arLibDataAllocHeapBuf(ArTypDataStruct const* src);
ArTypDataHeapStruct* arLibDataAllocHeapBuf(ArTypDataHeapStruct const* src);
ArTypDataHeapStruct* arLibDataAllocHeapBuf(unsigned char const* data, unsigned long n);
void arLibDataFreeBuf(ArTypDataHeapStruct*& buf);
