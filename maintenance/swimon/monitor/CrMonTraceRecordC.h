#pragma once
// A trace record as it arrived, read only within its size: a field past the
// end reads as 0 and marks the record as too short for its layout, so that
// a record from another program never makes the monitor read beyond it.

#include <cstdint>
#include <cstring>
#include <string>

class CrMonTraceRecordC {
public:
    CrMonTraceRecordC(void const* record, unsigned size)
        : myBytes(static_cast<unsigned char const*>(record)), mySize(size) {}

    unsigned u32(unsigned offset) const { return read<std::uint32_t>(offset); }
    unsigned u16(unsigned offset) const { return read<std::uint16_t>(offset); }
    unsigned u8(unsigned offset) const { return read<std::uint8_t>(offset); }
    // The text from offset up to its zero, or up to the end of the record.
    std::string text(unsigned offset) const
    {
        if (offset >= mySize) {
            myShort = true;
            return {};
        }
        char const* start = reinterpret_cast<char const*>(myBytes) + offset;
        return std::string(start, strnlen(start, mySize - offset));
    }
    // A layout of at least size bytes.
    void need(unsigned size) const
    {
        if (mySize < size) myShort = true;
    }
    // False once a field beyond the record was asked for.
    bool complete() const { return !myShort; }

private:
    template <typename T>
    T read(unsigned offset) const
    {
        T value{};
        if (offset + sizeof value > mySize)
            myShort = true;
        else
            memcpy(&value, myBytes + offset, sizeof value);
        return value;
    }

    unsigned char const* myBytes;
    unsigned mySize;
    mutable bool myShort = false;
};
