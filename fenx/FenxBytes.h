#pragma once
// Fields at byte offsets of records and signals. Library records hold
// 32-bit host-order words and zero-terminated texts in fixed fields.

#include <cstdint>
#include <cstring>

inline int32_t fenxWord(void const* record, unsigned offset)
{
    int32_t value;
    memcpy(&value, static_cast<char const*>(record) + offset, sizeof value);
    return value;
}

inline void fenxSetWord(void* record, unsigned offset, int32_t value)
{
    memcpy(static_cast<char*>(record) + offset, &value, sizeof value);
}

// Copies the text of a source field of sourceWidth bytes into a field of
// fieldWidth bytes: what fits of it, always zero-terminated.
inline void fenxCopyText(void* to, unsigned toOffset, unsigned fieldWidth, void const* from, unsigned fromOffset,
                         unsigned sourceWidth)
{
    if (fieldWidth == 0) return;
    char const* source = static_cast<char const*>(from) + fromOffset;
    size_t length = strnlen(source, sourceWidth);
    if (length > fieldWidth - 1) length = fieldWidth - 1;
    char* target = static_cast<char*>(to) + toOffset;
    memcpy(target, source, length);
    target[length] = '\0';
}
