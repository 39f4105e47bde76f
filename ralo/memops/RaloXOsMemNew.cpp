// The proxy's replacement of the global allocation operators: every new and
// delete of the program, its own and the standard library's, goes through
// the tracking allocator. Only the program and the allocator's own test
// link this file.

#include "RaloXOsMemNew.h"
#include "RaloXOsMemC.h"

#include <new>

void* operator new(std::size_t size) { return RaloXOsMemC::FileLineMalloc(__FILE__, __LINE__, size, RaloXOsMemC::kindNew); }

void* operator new(std::size_t size, const char* file, int line) {
    return RaloXOsMemC::FileLineMalloc(file, line, size, RaloXOsMemC::kindNewFileLine);
}

void* operator new[](std::size_t size, const char* file, int line) {
    return RaloXOsMemC::FileLineMalloc(file, line, size, RaloXOsMemC::kindArray);
}

void operator delete(void* block) noexcept { RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &block); }

void operator delete(void* block, std::size_t) noexcept { RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &block); }

void operator delete(void* block, const char* file, int line) noexcept { RaloXOsMemC::FileLineFree(file, line, &block); }

void operator delete[](void* block, const char* file, int line) noexcept { RaloXOsMemC::FileLineFree(file, line, &block); }
