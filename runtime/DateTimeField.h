#pragma once
// A field of a date or time text.

#include "ConstStr.h"

// Field of n characters at pos, as an unsigned decimal number.
template <typename T>
bool datetime__readField(String const& text, unsigned short pos, unsigned short n, T& value)
{
    return ConstStr(text, n, pos).toInt(value);
}
