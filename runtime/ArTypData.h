#pragma once
// Byte data carried between processes in a signal buffer behind a fixed
// header (socket data and other byte streams). A buffer has one holder.

#include "ArTypDataOpsT.h"

#include <string>

struct ArTypDataStruct : ArTypDataOpsT<ArTypDataStruct, unsigned short> {
    unsigned int sigNo;               // 0 when allocated; set by the user before sending
    unsigned int unused1;
    unsigned char socketHeader[56];   // declared and filled by the socket layer
    unsigned int timeStamp;           // ms since midnight at allocation; host order
    unsigned short dataLen;           // valid bytes from the read offset on
    unsigned short maxLen;            // capacity of the data area
    unsigned short readOffset;
    unsigned short unused2;
    unsigned char data[];             // capacity bytes and 4 spare

    using ArTypDataOpsT::append;
    using ArTypDataOpsT::setData;
    // Copies the other buffer's unread data.
    bool setData(unsigned short i, ArTypDataStruct const* src);
    bool append(ArTypDataStruct const* src);

    void setTimeStamp(unsigned int ms) { timeStamp = ms; }
};

// Each answers null when no buffer can be had (too large for the pools, or a
// thread without kernel endpoint).
ArTypDataStruct* arLibDataAllocBuf(unsigned short n);
ArTypDataStruct* arLibDataAllocBuf(ArTypDataStruct const* src);
ArTypDataStruct* arLibDataAllocBuf(unsigned char const* data, unsigned short n, unsigned int);
ArTypDataStruct* arLibDataAllocBuf(std::string const& s);
// Capacity the larger of n and the string's length.
ArTypDataStruct* arLibDataAllocBuf(String const& s, unsigned short n);
void arLibDataFreeBuf(ArTypDataStruct*& buf);
