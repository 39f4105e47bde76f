#pragma once

#include "String.h"

// String that owns a growing heap block; copies are deep copies.
class HeapStr : public String {
public:
    HeapStr();
    HeapStr(String const& s);
    HeapStr(HeapStr const& s);
    HeapStr(HeapStr const& s, unsigned short n, unsigned short pos);
    HeapStr(char const* t);
    HeapStr(char const* t, unsigned short n);
    HeapStr(unsigned short n, char const* t);
    explicit HeapStr(unsigned char v);
    explicit HeapStr(unsigned short v);
    explicit HeapStr(unsigned int v);
    explicit HeapStr(unsigned long v);
    explicit HeapStr(unsigned long long v);
    explicit HeapStr(signed char v);
    explicit HeapStr(short v);
    explicit HeapStr(int v);
    explicit HeapStr(long v);
    explicit HeapStr(long long v);
    explicit HeapStr(char c);
    explicit HeapStr(bool b);
    ~HeapStr();

    HeapStr& operator=(HeapStr const& s);
    HeapStr& operator=(String const& s);
    HeapStr& operator=(char const* t);
    HeapStr& operator=(unsigned char v);
    HeapStr& operator=(unsigned short v);
    HeapStr& operator=(unsigned int v);
    HeapStr& operator=(unsigned long v);
    HeapStr& operator=(unsigned long long v);
    HeapStr& operator=(signed char v);
    HeapStr& operator=(short v);
    HeapStr& operator=(int v);
    HeapStr& operator=(long v);
    HeapStr& operator=(long long v);
    HeapStr& operator=(char c);
    HeapStr& operator=(bool b);

    // In-place conversions between single-byte code pages and UTF-8;
    // true when the whole string was converted.
    bool latinToUtf8();
    bool utf8ToLatin();
    bool cp1251ToUtf8();
    bool utf8ToCp1251();

private:
    // Takes over the block of a converted copy; answers `whole`.
    bool adoptResult(HeapStr& other, bool whole);
};
