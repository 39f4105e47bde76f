#include "ArBoundsChecked.h"

#include "ArReportHook.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned short boundsViolationCode = 62;

enum FunctionCode : unsigned {
    snprintfCode = 0x06050305,
    sprintfCode = 0x06050306,
    memcpyCode = 0x06070101,
    memmoveCode = 0x06070102,
    strcpyCode = 0x06070103,
    strncpyCode = 0x06070104,
    strcatCode = 0x06070201,
    strncatCode = 0x06070202,
};

void reportViolation(FunctionCode function, std::size_t dmax, std::size_t third)
{
    arLibSendErrorReport('W', boundsViolationCode, 0, function, dmax, third, arLibReportNoNode,
                         false, nullptr, nullptr);
}

// Text functions leave an empty destination behind.
int textViolation(FunctionCode function, char* dest, std::size_t dmax, char const* src)
{
    reportViolation(function, dmax, src ? strnlen_s(src, arLibBoundsMax) : 0);
    if (dest && dmax != 0)
        dest[0] = '\0';
    return 1;
}

int memoryViolation(FunctionCode function, void* dest, std::size_t dmax, std::size_t n)
{
    reportViolation(function, dmax, n);
    if (dest && dmax <= arLibBoundsMax)
        std::memset(dest, 0, dmax);
    return 1;
}

std::uintptr_t at(void const* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

// Sound when one area lies wholly after the other.
bool apart(void const* dest, std::size_t dmax, void const* src, std::size_t srcLen)
{
    return at(dest) >= at(src) + srcLen || at(src) >= at(dest) + dmax;
}

bool memoryArgsSound(void* dest, std::size_t dmax, void const* src, std::size_t n)
{
    return dest && src && dmax <= arLibBoundsMax && n <= arLibBoundsMax && dmax >= n;
}

bool sizeSound(std::size_t dmax)
{
    return dmax != 0 && dmax <= arLibBoundsMax;
}

}  // namespace

int snprintf_s(char* dest, std::size_t dmax, char const* fmt, ...)
{
    if (!dest || !fmt || !sizeSound(dmax)) {
        if (dest && dmax != 0) {
            reportViolation(snprintfCode, dmax, 0);
            dest[0] = '\0';
        }
        return 0;
    }
    va_list args;
    va_start(args, fmt);
    int const result = std::vsnprintf(dest, dmax, fmt, args);
    va_end(args);
    return result;
}

int sprintf_s(char* dest, std::size_t dmax, char const* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::size_t needed = 0;
    int measured = -1;
    if (fmt) {
        va_list measureArgs;
        va_copy(measureArgs, args);
        char scratch[32];
        measured = std::vsnprintf(scratch, sizeof scratch, fmt, measureArgs);
        va_end(measureArgs);
        if (measured >= 0)
            needed = static_cast<std::size_t>(measured) + 1;
    }
    int result = 0;
    if (dest && measured >= 0 && sizeSound(dmax) && dmax >= needed) {
        result = std::vsprintf(dest, fmt, args);
    } else if (dest && dmax != 0) {
        reportViolation(sprintfCode, dmax, needed);
        dest[0] = '\0';
    }
    va_end(args);
    return result;
}

int memcpy_s(void* dest, std::size_t dmax, void const* src, std::size_t n)
{
    if (!memoryArgsSound(dest, dmax, src, n) || !apart(dest, dmax, src, n))
        return memoryViolation(memcpyCode, dest, dmax, n);
    std::memcpy(dest, src, n);
    return 0;
}

int memmove_s(void* dest, std::size_t dmax, void const* src, std::size_t n)
{
    if (!memoryArgsSound(dest, dmax, src, n))
        return memoryViolation(memmoveCode, dest, dmax, n);
    std::memmove(dest, src, n);
    return 0;
}

int strcpy_s(char* dest, std::size_t dmax, char const* src)
{
    if (!dest || !src || !sizeSound(dmax))
        return textViolation(strcpyCode, dest, dmax, src);
    std::size_t const length = strnlen_s(src, dmax);
    if (length >= dmax || !apart(dest, dmax, src, length))
        return textViolation(strcpyCode, dest, dmax, src);
    std::strcpy(dest, src);
    return 0;
}

int strncpy_s(char* dest, std::size_t dmax, char const* src, std::size_t n)
{
    if (!dest || !src || !sizeSound(dmax) || n > arLibBoundsMax)
        return textViolation(strncpyCode, dest, dmax, src);
    std::size_t const length = strnlen_s(src, dmax);
    if ((n >= dmax && length >= dmax) || !apart(dest, dmax, src, length))
        return textViolation(strncpyCode, dest, dmax, src);
    std::size_t const copied = n < length ? n : length;
    std::memcpy(dest, src, copied);
    dest[copied] = '\0';
    return 0;
}

int strcat_s(char* dest, std::size_t dmax, char const* src)
{
    if (!dest || !src || !sizeSound(dmax))
        return textViolation(strcatCode, dest, dmax, src);
    std::size_t const room = dmax - strnlen_s(dest, dmax);
    if (room == 0)
        return textViolation(strcatCode, dest, dmax, src);
    std::size_t const length = strnlen_s(src, room);
    if (length >= room || !apart(dest, dmax, src, length))
        return textViolation(strcatCode, dest, dmax, src);
    std::strcat(dest, src);
    return 0;
}

int strncat_s(char* dest, std::size_t dmax, char const* src, std::size_t n)
{
    if (!dest || !src || !sizeSound(dmax) || n > arLibBoundsMax)
        return textViolation(strncatCode, dest, dmax, src);
    std::size_t const room = dmax - strnlen_s(dest, dmax);
    if (room == 0 || (n >= room && strnlen_s(src, room) >= room) || !apart(dest, dmax, src, n))
        return textViolation(strncatCode, dest, dmax, src);
    std::strncat(dest, src, n);
    return 0;
}

std::size_t strnlen_s(char const* text, std::size_t maxsize)
{
    if (!text)
        return 0;
    std::size_t length = 0;
    while (length < maxsize && text[length] != '\0')
        ++length;
    return length;
}
