#include "ConstStr.h"

ConstStr::ConstStr() : String(constStr) {}

ConstStr::ConstStr(char const* t) : String(constStr)
{
    set(t);
}

ConstStr::ConstStr(char const* t, unsigned short n) : String(constStr)
{
    set(t, n);
}

ConstStr::ConstStr(unsigned short n, char const* t) : String(constStr)
{
    set(n, t);
}

ConstStr::ConstStr(String const& s, unsigned short n, unsigned short pos) : String(constStr)
{
    set(s, n, pos);
}

ConstStr& ConstStr::operator=(ConstStr const& s)
{
    set(s);
    return *this;
}

ConstStr& ConstStr::operator=(char const* t)
{
    set(t);
    return *this;
}
