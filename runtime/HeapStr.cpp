#include "HeapStr.h"

#include <cstdlib>

HeapStr::HeapStr() : String(heapStr) {}

HeapStr::HeapStr(String const& s) : String(heapStr)
{
    set(s);
}

HeapStr::HeapStr(HeapStr const& s) : String(heapStr)
{
    set(s);
}

HeapStr::HeapStr(HeapStr const& s, unsigned short n, unsigned short pos) : String(heapStr)
{
    set(s, n, pos);
}

HeapStr::HeapStr(char const* t) : String(heapStr)
{
    set(t);
}

HeapStr::HeapStr(char const* t, unsigned short n) : String(heapStr)
{
    set(t, n);
}

HeapStr::HeapStr(unsigned short n, char const* t) : String(heapStr)
{
    set(n, t);
}

HeapStr::HeapStr(unsigned char v) : String(heapStr) { set(v); }
HeapStr::HeapStr(unsigned short v) : String(heapStr) { set(v); }
HeapStr::HeapStr(unsigned int v) : String(heapStr) { set(v); }
HeapStr::HeapStr(unsigned long v) : String(heapStr) { set(v); }
HeapStr::HeapStr(unsigned long long v) : String(heapStr) { set(v); }
HeapStr::HeapStr(signed char v) : String(heapStr) { set(static_cast<int>(v)); }
HeapStr::HeapStr(short v) : String(heapStr) { set(static_cast<int>(v)); }
HeapStr::HeapStr(int v) : String(heapStr) { set(v); }
HeapStr::HeapStr(long v) : String(heapStr) { set(v); }
HeapStr::HeapStr(long long v) : String(heapStr) { set(v); }
HeapStr::HeapStr(char c) : String(heapStr) { set(c, 1); }
HeapStr::HeapStr(bool b) : String(heapStr) { set(b); }

HeapStr::~HeapStr()
{
    freeBlock();
}

HeapStr& HeapStr::operator=(HeapStr const& s) { set(s); return *this; }
HeapStr& HeapStr::operator=(String const& s) { set(s); return *this; }
HeapStr& HeapStr::operator=(char const* t) { set(t); return *this; }
HeapStr& HeapStr::operator=(unsigned char v) { set(v); return *this; }
HeapStr& HeapStr::operator=(unsigned short v) { set(v); return *this; }
HeapStr& HeapStr::operator=(unsigned int v) { set(v); return *this; }
HeapStr& HeapStr::operator=(unsigned long v) { set(v); return *this; }
HeapStr& HeapStr::operator=(unsigned long long v) { set(v); return *this; }
HeapStr& HeapStr::operator=(signed char v) { set(static_cast<int>(v)); return *this; }
HeapStr& HeapStr::operator=(short v) { set(static_cast<int>(v)); return *this; }
HeapStr& HeapStr::operator=(int v) { set(v); return *this; }
HeapStr& HeapStr::operator=(long v) { set(v); return *this; }
HeapStr& HeapStr::operator=(long long v) { set(v); return *this; }
HeapStr& HeapStr::operator=(char c) { set(c, 1); return *this; }
HeapStr& HeapStr::operator=(bool b) { set(b); return *this; }

bool HeapStr::adoptResult(HeapStr& other, bool whole)
{
    freeBlock();
    chars_ = other.chars_;
    len_ = other.len_;
    cap_ = other.cap_;
    other.chars_ = nullptr;
    other.len_ = 0;
    other.cap_ = 0;
    return whole;
}
