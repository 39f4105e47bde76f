#pragma once
// Copies a text into a fixed field, cut to the field's room, always ended.

#include <cstddef>
#include <cstring>

inline void raloTextCut(char* to, std::size_t room, const char* from) {
    if (room == 0) return;
    const std::size_t length = from ? strnlen(from, room - 1) : 0;
    if (length) std::memcpy(to, from, length);
    to[length] = '\0';
}
