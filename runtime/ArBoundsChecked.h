#pragma once
// Bounds-checked string and memory functions after Annex K of the C library
// standard. A violation is reported to maintenance ('W'/62) and leaves the
// destination empty (texts) or zeroed (memory); the caller goes on.

#include <cstddef>

// Largest destination size or count accepted.
constexpr std::size_t arLibBoundsMax = 0x7FFFFFFF;

// Answers the full formatted length (longer results are cut); 0 on a violation.
int snprintf_s(char* dest, std::size_t dmax, char const* fmt, ...)
    __attribute__((format(printf, 3, 4)));
// Formats only when the whole result fits; 0 on a violation.
int sprintf_s(char* dest, std::size_t dmax, char const* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// These answer 0 on success and 1 on a violation.
int memcpy_s(void* dest, std::size_t dmax, void const* src, std::size_t n);
int memmove_s(void* dest, std::size_t dmax, void const* src, std::size_t n);
int strcpy_s(char* dest, std::size_t dmax, char const* src);
int strncpy_s(char* dest, std::size_t dmax, char const* src, std::size_t n);
int strcat_s(char* dest, std::size_t dmax, char const* src);
int strncat_s(char* dest, std::size_t dmax, char const* src, std::size_t n);

// Characters before the first NUL, looking at no more than maxsize; 0 for null.
std::size_t strnlen_s(char const* text, std::size_t maxsize);
