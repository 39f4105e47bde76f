// The proxy's replacement of the global allocation operators: every new and
// delete of the program, its own and the standard library's, goes through
// the tracking allocator. Every plain, array and no-throw form is replaced,
// so that no runtime (a sanitizer's, for one) hands out a block that the
// tracking delete would then meet; the aligned forms stay the runtime's
// and pair among themselves. Only the program and the allocator's own test
// link this file.

#include "RaloXOsMemNew.h"
#include "RaloXOsMemC.h"

#include <new>

namespace {

void* plainNew(std::size_t size) { return RaloXOsMemC::FileLineMalloc(__FILE__, __LINE__, size, RaloXOsMemC::kindNew); }

void plainDelete(void* block) noexcept { RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &block); }

}  // namespace

void* operator new(std::size_t size) { return plainNew(size); }
void* operator new[](std::size_t size) { return plainNew(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return plainNew(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return plainNew(size); }

void* operator new(std::size_t size, const char* file, int line) {
    return RaloXOsMemC::FileLineMalloc(file, line, size, RaloXOsMemC::kindNewFileLine);
}

void* operator new[](std::size_t size, const char* file, int line) {
    return RaloXOsMemC::FileLineMalloc(file, line, size, RaloXOsMemC::kindArray);
}

void operator delete(void* block) noexcept { plainDelete(block); }
void operator delete[](void* block) noexcept { plainDelete(block); }
void operator delete(void* block, std::size_t) noexcept { plainDelete(block); }
void operator delete[](void* block, std::size_t) noexcept { plainDelete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { plainDelete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { plainDelete(block); }

void operator delete(void* block, const char* file, int line) noexcept { RaloXOsMemC::FileLineFree(file, line, &block); }

void operator delete[](void* block, const char* file, int line) noexcept { RaloXOsMemC::FileLineFree(file, line, &block); }
