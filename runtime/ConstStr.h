#pragma once

#include "String.h"

// Constant view on characters owned elsewhere; never writes or frees them.
class ConstStr : public String {
public:
    ConstStr();
    ConstStr(char const* t);
    ConstStr(char const* t, unsigned short n);
    ConstStr(unsigned short n, char const* t);
    ConstStr(String const& s, unsigned short n, unsigned short pos);
    ConstStr(ConstStr const& s) = default;

    ConstStr& operator=(ConstStr const& s);
    ConstStr& operator=(char const* t);
};
