#include "RaloPathNameC.h"

#include "RaloXOsMemC.h"

#include <cstdio>
#include <cstring>

RaloPathNameC::RaloPathNameC() : length(0), path(nullptr) { setNewFL(__FILE__, __LINE__, "RaloPathNameC"); }

RaloPathNameC::~RaloPathNameC() {
    void* block = path;
    RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &block);
}

void RaloPathNameC::replace(const char* first, const char* second) {
    const size_t size = std::strlen(first) + (second ? std::strlen(second) + 1 : 0) + 1;
    auto* text = static_cast<char*>(RaloXOsMemC::FileLineMalloc(__FILE__, __LINE__, size, RaloXOsMemC::kindModule));
    if (second) {
        std::snprintf(text, size, "%s/%s", first, second);
    } else {
        std::snprintf(text, size, "%s", first);
    }
    void* old = path;
    RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &old);
    path = text;
    length = static_cast<unsigned>(size - 1);
}

void RaloPathNameC::setBaseName(const char* newPath) { replace(newPath ? newPath : "", nullptr); }

void RaloPathNameC::expandBaseName(const char* name) { replace(getPathName(), name ? name : ""); }
