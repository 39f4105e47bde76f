#pragma once
// A String over its own buffer of Cap characters and the NUL; copies copy
// the characters (a plain String copy would only view them).

#include "String.h"

template <unsigned short Cap>
struct ArFixedStrBufT {
    char chars[Cap + 1];
};

// The buffer base comes first so that it exists before String points at it.
template <unsigned short Cap>
class ArFixedStrT : private ArFixedStrBufT<Cap>, public String {
public:
    ArFixedStrT() : ArFixedStrBufT<Cap>(), String(Cap, this->chars) {}
    ArFixedStrT(ArFixedStrT const& other) : ArFixedStrBufT<Cap>(), String(other, this->chars, Cap) {}

    ArFixedStrT& operator=(ArFixedStrT const& other)
    {
        set(other);
        return *this;
    }
};

// Replaces out's text; false unless all of it was taken.
inline bool arLibSetWhole(String& out, char const* text, unsigned short length)
{
    return out.set(text) && out.currLen() == length;
}
