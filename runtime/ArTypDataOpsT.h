#pragma once
// Bounds-checked access shared by the data buffers in signal buffers and on
// the heap. Derived holds dataLen, maxLen (the capacity), readOffset and the
// data area; Size is the width of those counts. Indexes count from the read
// offset. A failed check is reported ('W'/50) and changes nothing.

#include "ArReportHook.h"
#include "String.h"

#include <cstring>

template <typename Derived, typename Size>
class ArTypDataOpsT {
public:
    unsigned char* getData() { return self().data + self().readOffset; }
    unsigned char const* getData() const { return self().data + self().readOffset; }

    // 0 when i lies beyond the data.
    unsigned char getData(Size i) const
    {
        if (i >= self().dataLen) {
            reportBounds(pack(self().readOffset, i));
            return 0;
        }
        return getData()[i];
    }

    // The source may overlap the buffer.
    bool setData(Size i, unsigned char const* bytes, Size n)
    {
        if (!fits(i, n)) {
            reportBounds(pack(self().readOffset, n));
            return false;
        }
        if (n != 0)
            std::memmove(getData() + i, bytes, n);
        grow(i, n);
        return true;
    }

    bool setData(Size i, unsigned char b)
    {
        if (!fits(i, 1)) {
            reportBounds(pack(i, b));
            return false;
        }
        getData()[i] = b;
        grow(i, 1);
        return true;
    }

    bool setData(Size i, String const& s)
    {
        return setData(i, reinterpret_cast<unsigned char const*>(s.cstr()), s.currLen());
    }

    bool append(unsigned char const* bytes, Size n) { return setData(self().dataLen, bytes, n); }
    bool append(String const& s) { return setData(self().dataLen, s); }
    bool append(unsigned char b) { return setData(self().dataLen, b); }

    // Consumes n bytes.
    Derived& operator+=(Size n)
    {
        if (n > self().dataLen) {
            reportBounds(pack(self().readOffset, n));
        } else {
            self().readOffset += n;
            self().dataLen -= n;
        }
        return self();
    }

    // Gives n consumed bytes back.
    Derived& operator-=(Size n)
    {
        if (n > self().readOffset) {
            reportBounds(pack(self().readOffset, n));
        } else {
            self().readOffset -= n;
            self().dataLen += n;
        }
        return self();
    }

    bool setDataLen(Size n)
    {
        if (n > self().maxLen - self().readOffset) {
            reportBounds(pack(self().readOffset, n));
            return false;
        }
        self().dataLen = n;
        return true;
    }

    Size getDataLen() const { return self().dataLen; }
    Size getMaxLen() const { return self().maxLen; }

private:
    Derived& self() { return static_cast<Derived&>(*this); }
    Derived const& self() const { return static_cast<Derived const&>(*this); }

    // read offset + i + n <= capacity, without overflow.
    bool fits(Size i, Size n) const
    {
        Size const room = self().maxLen - self().readOffset;
        return i <= room && n <= room - i;
    }

    void grow(Size i, Size n)
    {
        if (i + n > self().dataLen)
            self().dataLen = i + n;
    }

    static unsigned long long pack(unsigned long long high, unsigned long long low)
    {
        return (high << 16) | low;
    }

    void reportBounds(unsigned long long p2) const
    {
        arLibSendErrorReport('W', 50, 0, pack(self().dataLen, self().maxLen), p2,
                             reinterpret_cast<unsigned long long>(this), arLibReportNoNode, false,
                             nullptr, nullptr);
    }
};
