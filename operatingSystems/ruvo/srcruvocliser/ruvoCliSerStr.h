#pragma once
// Heap strings with which the kernel libraries build path names.

#include <cstddef>

// Counted heap allocation and release.
char* ruvoCliSerStr__malloc(size_t size);
void ruvoCliSerStr__Free(void* p);

// Concatenation of a null-terminated list of strings; null when the first
// entry is null or all strings are empty.
char* ruvoCliSerStr__Adder(const char* const* list);
char* ruvoCliSerStr__Add(const char* a, const char* b);
// Copy of text without any character equal to c.
char* ruvoCliSerStr__CopyRemoveChar(const char* text, char c);

// Copies a list of strings ended by an empty string into dst of size bytes,
// cut to fit; dst always ends with two zero bytes. Returns dst.
char* ruvocliserstr__copyString00(char* dst, size_t size, const char* src);
